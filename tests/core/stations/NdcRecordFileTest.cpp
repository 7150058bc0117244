#include "core/stations/NdcRecordFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnsize {
namespace {

const QString kHeading = QStringLiteral("HPD05300500HPCPHI");

NdcDay Day(const QString& line) {
    QString error;
    const auto day = NdcRecordFile::ParseLine(kHeading + line, &error);
    EXPECT_TRUE(day.has_value()) << error.toStdString();
    return day.value_or(NdcDay{});
}

double ValueSum(const NdcDay& day) {
    double sum = 0;
    for (const auto& g : day.groups)
        if (!g.isDailyTotal() && !g.isMissing()) sum += g.value;
    return sum;
}

TEST(NdcRecordFile, ReadsAndWritesTheFixedColumnsUnchanged) {
    const QString line = kHeading + "19490100020051900 00001  2000 00002  2200 00001  2300 00001  2500 00005  ";
    const auto day = NdcRecordFile::ParseLine(line);
    ASSERT_TRUE(day.has_value());
    EXPECT_EQ(day->date, QDate(1949, 1, 2));
    ASSERT_EQ(day->groups.size(), 5);
    EXPECT_EQ(day->groups[1].hour, 20);
    EXPECT_EQ(day->groups[1].value, 2);
    EXPECT_TRUE(day->groups[4].isDailyTotal());
    EXPECT_EQ(NdcRecordFile::FormatLine(*day), line);

    QString error;
    EXPECT_FALSE(NdcRecordFile::ParseLine(kHeading + "19X90100020011900 00001  ", &error).has_value());
    EXPECT_TRUE(error.contains("year"));
    EXPECT_FALSE(NdcRecordFile::ParseLine(kHeading + "19490100020021900 0x001  ", &error).has_value());
    EXPECT_TRUE(error.contains("group 1"));
}

// A total of 10 hundredths accumulated from 23:00 on January 1 to 02:00 on January 3 (28 hours,
// January 2 absent from the file) is spread as whole hundredths adding up to 10.
TEST(NdcRecordFile, SpreadsAnAccumulatedTotalOverItsHoursAcrossDays) {
    QList<NdcDay> days{Day("20000100010030100 00003  2300 99999a 2500 00003I "),
                       Day("20000100030020200 00010A 2500 00010P "), Day("20000100040010100 00002  ")};
    const auto periods = NdcRecordFile::SpreadAccumulations(days, 60);
    ASSERT_EQ(periods.size(), 1);
    EXPECT_TRUE(periods[0].spread);
    EXPECT_EQ(periods[0].steps, 28);
    EXPECT_EQ(periods[0].total, 10);

    ASSERT_EQ(days.size(), 4);
    EXPECT_EQ(days[1].date, QDate(2000, 1, 2)); // added
    EXPECT_EQ(days[1].heading, kHeading);
    double spreadTotal = 0;
    int wetHours = 0;
    for (const auto& day : days) {
        SCOPED_TRACE(day.date.toString().toStdString());
        ASSERT_TRUE(day.groups.back().isDailyTotal() || day.date == QDate(2000, 1, 4));
        if (day.groups.back().isDailyTotal()) {
            EXPECT_EQ(day.groups.back().value, ValueSum(day)); // daily total recomputed
            EXPECT_EQ(day.groups.back().flag, "  ");
        }
        for (const auto& g : day.groups) {
            EXPECT_FALSE(g.isMissing());
            EXPECT_FALSE(g.flag.startsWith('a') || g.flag.startsWith('A'));
            if (g.isDailyTotal() || day.date == QDate(2000, 1, 4) || (day.date.day() == 1 && g.hour == 1)) continue;
            EXPECT_EQ(g.value, 1); // 10 over 28 hours: never more than one hundredth an hour
            spreadTotal += g.value;
            ++wetHours;
        }
    }
    EXPECT_EQ(spreadTotal, 10);
    EXPECT_EQ(wetHours, 10);
    EXPECT_EQ(days[0].groups[0].value, 3); // values outside the period stay
}

TEST(NdcRecordFile, LeavesAPeriodWithoutAClosingTotalAndSpreadsWithinADay) {
    QList<NdcDay> open{Day("20000100010012200 99999a "), Day("20000100050010300 00004  ")};
    const QList<NdcDay> before = open;
    const auto periods = NdcRecordFile::SpreadAccumulations(open, 60);
    ASSERT_EQ(periods.size(), 1);
    EXPECT_FALSE(periods[0].spread);
    ASSERT_EQ(open.size(), before.size());
    EXPECT_EQ(NdcRecordFile::FormatLine(open[0]), NdcRecordFile::FormatLine(before[0]));

    QList<NdcDay> sameDay{Day("20000100010030100 99999a 0400 00009A 2500 00009  ")};
    NdcRecordFile::SpreadAccumulations(sameDay, 60);
    ASSERT_EQ(sameDay.size(), 1);
    EXPECT_EQ(NdcRecordFile::FormatLine(sameDay[0]),
              kHeading + "20000100010050100 00002  0200 00002  0300 00002  0400 00003  2500 00009  ");
}

TEST(NdcRecordFile, WritesCrLfLinesAndReadsTheYearsOfTheFirstAndLastRecord) {
    QTemporaryDir dir;
    const QString path = dir.filePath("XX0001.ndc");
    ASSERT_FALSE(NdcRecordFile::Write(path, {Day("19980100010012500 00000  "), Day("20040100010012500 00000  ")}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("\r\n"), 2);
    EXPECT_EQ(bytes.count('\n'), 2);
    const auto years = NdcRecordFile::Years(path);
    ASSERT_TRUE(years.has_value());
    EXPECT_EQ(years->first, 1998);
    EXPECT_EQ(years->last, 2004);
    EXPECT_FALSE(NdcRecordFile::Years(dir.filePath("missing.ndc")).has_value());
}

} // namespace
} // namespace tarnsize
