// The fixed-column record reader with its two corrections, the calendar, and the synthetic year.
#include "engine/Calendar.h"
#include "engine/ConstantIntensityRecord.h"
#include "engine/RainfallRecordReader.h"

#include <gtest/gtest.h>

using namespace sedsim;

namespace {
// Collects days until the source returns anything other than Day. The one `day` buffer is reused,
// and push_back stores a copy of each. If `last` is given, it receives the status that ended the
// read, End or Error.
std::vector<RainfallDay> readAll(RainfallSource& source, ReadStatus* last = nullptr) {
    std::vector<RainfallDay> days;
    RainfallDay day;
    ReadStatus status;
    while ((status = source.next(day)) == ReadStatus::Day) days.push_back(day);
    if (last) *last = status;
    return days;
}
} // namespace

TEST(RainfallRecordReader, PlacesValuesAtTheirTimeDropsTheDailyTotalAndReadsCountZeroAsDry) {
    RainfallRecordReader reader("15M05144302QPCPHT20130100260040015 00010  1115 00020  2400 00005  2500 00035  \r\n"
                                "15M05144302QPCPHT2013010027000\r\n"
                                "15M05144302QPCPHT20130100280022500 00003  2500 00003  \r\n");
    const std::vector<RainfallDay> days = readAll(reader);
    ASSERT_EQ(days.size(), 3u);
    ASSERT_EQ(days[0].values.size(), 3u);
    EXPECT_EQ(days[0].values[0].minuteOfDay, 15);
    EXPECT_EQ(days[0].values[1].minuteOfDay, 11 * 60 + 15);
    EXPECT_EQ(days[0].values[2].minuteOfDay, 1440); // hour 24 closes the day
    EXPECT_DOUBLE_EQ(days[0].values[1].depthHundredths, 20);
    EXPECT_TRUE(days[1].values.empty());
    EXPECT_EQ(days[1].day, 27);
    // Only the last counted group is dropped as the daily total, a leading hour-25 group is kept as read.
    EXPECT_EQ(days[2].values.size(), 1u);
}

TEST(RainfallRecordReader, CountsMissingValuesAsDryAndSpreadsHourlyValuesOverFourQuarterHours) {
    // An hourly record with three groups: 13:00 at 8, 14:00 at 99999a (missing), and the hour-25
    // total. The missing value adds no rain and is counted once. The 8 hundredths at 13:00 become
    // four quarter hours of 2 each, at minutes 780, 795, 810 and 825.
    RainfallRecordReader reader("HPD05300500HPCPHI19490800030031300 00008  1400 99999a 2500 00008  \r\n");
    const std::vector<RainfallDay> days = readAll(reader);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(reader.missingValueCount(), 1);
    ASSERT_EQ(days[0].values.size(), 4u);
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(days[0].values[q].minuteOfDay, 13 * 60 + 15 * q);
        EXPECT_DOUBLE_EQ(days[0].values[q].depthHundredths, 2.0);
    }
    reader.rewind();
    readAll(reader);
    EXPECT_EQ(reader.missingValueCount(), 1); // counted once per read of the record
}

TEST(RainfallRecordReader, ReportsTheLineOfARecordOutsideTheLayout) {
    // Letters in a value field, including those a number parser would take as a number.
    for (const char* value : {"000x0 ", "  nan ", "  inf ", "0x0010"}) {
        RainfallRecordReader reader(std::string("15M05144302QPCPHT20130100260010015 00010  \r\n"
                                                "15M05144302QPCPHT20130100270010015") +
                                    value + " \r\n");
        ReadStatus last;
        EXPECT_EQ(readAll(reader, &last).size(), 1u) << value;
        EXPECT_EQ(last, ReadStatus::Error) << value;
        EXPECT_EQ(reader.errorText(), "line 2: value of a value group") << value;
    }
}

TEST(Calendar, LeapYearsHaveNoCenturyRuleAndMinutesRunOnOverYearEnds) {
    // 1900 is leap here because every fourth year is leap, with no century rule.
    EXPECT_EQ(Calendar::daysInMonth(1900, 2), 29);
    EXPECT_EQ(Calendar::daysInMonth(2000, 2), 29);
    EXPECT_EQ(Calendar::daysInMonth(2013, 2), 28);
    EXPECT_EQ(Calendar::dayOfYear(1952, 12, 31), 366);
    // Minute 1380 is 23:00 on Dec 31, 1952, an hour before midnight of the new year.
    EXPECT_EQ(Calendar::absoluteMinute(1953, 1, 1, 0) - Calendar::absoluteMinute(1952, 12, 31, 1380), 60);
    // Minute 1440 of a day is printed as 00:00 of the next day, here across the year end.
    EXPECT_EQ(Calendar::timeStamp(Calendar::absoluteMinute(1952, 12, 31, 1440)), "1953/01/01 00:00");
    EXPECT_EQ(Calendar::timeStamp(Calendar::absoluteMinute(1900, 2, 29, 615)), "1900/02/29 10:15");
    // From Nov 1978 to Feb 1979: Dec, Jan and Feb make 3.
    EXPECT_EQ(Calendar::monthsBetween(1978, 11, 1979, 2), 3);
}

TEST(ConstantIntensityRecord, OneInchPerHourGivesTwentyFiveHundredthsPerQuarterHourForOneYear) {
    // 1 in/h is 100 hundredths per hour, or 25 per quarter hour. A day has 96 quarter hours, and
    // year 1 is not leap, so it has 365 days. Value k sits at minute 15k, so values[5] is at
    // minute 75.
    ConstantIntensityRecord record(1.0);
    const std::vector<RainfallDay> days = readAll(record);
    ASSERT_EQ(days.size(), 365u);
    EXPECT_EQ(days.front().year, 1);
    ASSERT_EQ(days.front().values.size(), 96u);
    EXPECT_DOUBLE_EQ(days.front().values[5].depthHundredths, 25.0);
    EXPECT_EQ(days.front().values[5].minuteOfDay, 75);
    EXPECT_EQ(days.back().month, 12);
    EXPECT_EQ(days.back().day, 31);
}
