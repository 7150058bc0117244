// A record split once reads as the reader reads it: days, 99999 counts and ending, also in a clone.
#include "engine/SplitRecord.h"
#include "engine/RainfallRecordReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sedsim;

namespace {
// What a reader of `source` sees at each call: the status, the day read, the 99999 count and the error.
struct Reading {
    ReadStatus status;
    int year, month, day;
    std::vector<std::pair<int, double>> values;
    int missing;
    std::string error;
    bool operator==(const Reading&) const = default;
};

std::vector<Reading> readThrough(RainfallSource& source) {
    std::vector<Reading> readings;
    RainfallDay day;
    while (true) {
        const ReadStatus status = source.next(day);
        if (status != ReadStatus::Day) { // the day is left as it was: only the ending counts
            readings.push_back({status, 0, 0, 0, {}, source.missingValueCount(), source.errorText()});
            return readings;
        }
        Reading r{status, day.year, day.month, day.day, {}, source.missingValueCount(), source.errorText()};
        for (const QuarterHourValue& v : day.values) r.values.emplace_back(v.minuteOfDay, v.depthHundredths);
        readings.push_back(r);
    }
}

const std::string kGoodRecord = "HPD05300500HPCPHI19490800030031300 00008  1400 99999a 2500 00008  \r\n"
                                "HPD05300500HPCPHI19490800040011500 00010  \r\n"
                                "HPD05300500HPCPHI19490800050020700 99999a 2500 99999  \r\n";
} // namespace

TEST(SplitRecord, ReadsTheSameDaysMissingCountsAndEndingAsTheReaderForAGoodAndABrokenRecord) {
    const std::string broken = kGoodRecord + "HPD05300500HPCPHI1949080006001x500 00010  \r\n";
    for (const std::string& text : {kGoodRecord, broken}) {
        RainfallRecordReader reader(text);
        const std::vector<Reading> expected = readThrough(reader);
        reader.rewind();
        const std::unique_ptr<const SplitRecord> split = SplitRecord::read(reader);
        SplitRecordSource source(*split);
        EXPECT_EQ(source.missingValueCount(), 0);
        EXPECT_EQ(readThrough(source), expected) << text;
        source.rewind(); // every pass reads the record again from its first day
        EXPECT_EQ(readThrough(source), expected) << text;
    }
}

TEST(SplitRecord, CloneContinuesFromTheSamePositionIndependently) {
    RainfallRecordReader reader(kGoodRecord);
    const std::vector<Reading> expected = readThrough(reader);
    reader.rewind();
    const std::unique_ptr<const SplitRecord> split = SplitRecord::read(reader);
    SplitRecordSource source(*split);
    RainfallDay day;
    ASSERT_EQ(source.next(day), ReadStatus::Day);
    const std::unique_ptr<RainfallSource> clone = source.clone();
    EXPECT_EQ(clone->missingValueCount(), expected[0].missing);
    const std::vector<Reading> rest(expected.begin() + 1, expected.end());
    EXPECT_EQ(readThrough(*clone), rest);
    EXPECT_EQ(readThrough(source), rest); // the original is where it was
}
