/*
 * Checks RainfallStatistics as a consumer of time-ordered values. addValue hands back a finished
 * event only when a value arrives more than 120 minutes after the open event's last wet value.
 * finish hands back the last open event. The same stream also feeds the event-depth classes, the
 * quarter-hour intensity classes and the yearly counts, while addDay sets the record length from
 * months. reset returns the object to its empty state, dropping any open event.
 */
#include "engine/report/RainfallStatistics.h"

#include <gtest/gtest.h>

#include <vector>

namespace sedsim::report {
namespace {

constexpr double kDepthTolerance = 1e-9; // in

// A value at `minute` minutes after the start of 2001 (year stamps as the engine's calendar counts them).
RainTime at(std::int64_t minute, int year = 2001) {
    RainTime t;
    // Each year counts 525600 minutes, plus one day of 1440, so minute 0 falls on day 1. Day, hour
    // and minute are split from the offset: 2000 gives day 2, hour 9, minute 20.
    t.absoluteMinute = 525600LL * year + 1440 + minute;
    t.year = year;
    t.month = 1;
    t.day = 1 + static_cast<int>(minute / 1440);
    t.hour = static_cast<int>(minute % 1440 / 60);
    t.minute = static_cast<int>(minute % 60);
    return t;
}

// Collects every event that addValue closes, then the one finish closes, so the events are in the
// order they ended.
std::vector<RainfallEvent> feed(RainfallStatistics& stats, const std::vector<std::pair<std::int64_t, double>>& values) {
    std::vector<RainfallEvent> events;
    for (const auto& [minute, depth] : values) {
        if (auto e = stats.addValue(at(minute), depth)) events.push_back(*e);
    }
    if (auto e = stats.finish()) events.push_back(*e);
    return events;
}

TEST(RainfallStatistics, SplitsEventsOnlyAfterMoreThan120DryMinutes) {
    struct GapCase {
        std::int64_t gapMinutes;
        int expectedEvents;
    };
    // Gaps are measured from the wet value at minute 15. A gap of 120 keeps a single 0.35 in
    // event, while 125 or 135 split it into 0.15 and 0.20 in.
    for (const GapCase c : {GapCase{15, 1}, GapCase{120, 1}, GapCase{125, 2}, GapCase{135, 2}}) {
        RainfallStatistics stats;
        const auto events = feed(stats, {{0, 0.10}, {15, 0.05}, {15 + c.gapMinutes, 0.20}});
        EXPECT_EQ(stats.eventCount(), c.expectedEvents) << "gap " << c.gapMinutes;
        ASSERT_EQ(static_cast<int>(events.size()), c.expectedEvents);
        EXPECT_EQ(events.front().first.absoluteMinute, at(0).absoluteMinute);
        if (c.expectedEvents == 2) {
            EXPECT_EQ(events.front().last.absoluteMinute, at(15).absoluteMinute);
            EXPECT_NEAR(events.front().depthIn, 0.15, kDepthTolerance);
            EXPECT_NEAR(events.back().depthIn, 0.20, kDepthTolerance);
        } else {
            EXPECT_EQ(events.front().last.absoluteMinute, at(15 + c.gapMinutes).absoluteMinute);
            EXPECT_NEAR(events.front().depthIn, 0.35, kDepthTolerance);
        }
    }
}

TEST(RainfallStatistics, ReportsAnEventWhenTheFirstValueAfterItsGapArrivesAndAtTheEnd) {
    RainfallStatistics stats;
    // An empty optional means the event is still open.
    EXPECT_FALSE(stats.addValue(at(0), 0.10));
    EXPECT_FALSE(stats.addValue(at(60), 0.0));        // dry, within the gap
    EXPECT_FALSE(stats.addValue(at(120), 0.0));       // exactly 120 minutes: still open
    const auto closed = stats.addValue(at(135), 0.0); // a dry value past the gap closes it
    ASSERT_TRUE(closed);
    // Hour 0 shows the closed event starts at its first wet value, not at any dry value after it.
    EXPECT_EQ(closed->first.hour, 0);
    EXPECT_NEAR(closed->depthIn, 0.10, kDepthTolerance);
    EXPECT_FALSE(stats.addValue(at(2000), 0.30));
    const auto last = stats.finish();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->first.absoluteMinute, at(2000).absoluteMinute);
    // A second finish returns nothing, because the last event was already handed out.
    EXPECT_FALSE(stats.finish());
    EXPECT_EQ(stats.eventCount(), 2);
}

TEST(RainfallStatistics, CountsEventDepthsInInclusiveClassesWithAnOpenTopClass) {
    RainfallStatistics stats;
    // 25 quarter hours of 0.01 in: exactly 0.25 in only in decimal; it still belongs to the first class.
    std::vector<std::pair<std::int64_t, double>> values;
    for (int i = 0; i < 25; ++i) values.push_back({15 * i, 0.01});
    values.push_back({10000, 0.26});                                       // second class
    values.push_back({20000, 8.25});                                       // last bounded class, bound inclusive
    for (int i = 0; i < 36; ++i) values.push_back({30000 + 15 * i, 0.25}); // 9 in: the top class
    feed(stats, values);

    // 8.25 in stays in row 32 because class bounds are inclusive. The 9 in storm falls in row 33,
    // the open top class, which also sums its depth.
    const auto rows = stats.eventClasses();
    EXPECT_DOUBLE_EQ(rows[0].upperBound, 0.25);
    EXPECT_EQ(rows[0].count, 1);
    EXPECT_EQ(rows[1].count, 1);
    EXPECT_EQ(rows[32].count, 1);
    EXPECT_DOUBLE_EQ(rows[32].upperBound, 8.25);
    EXPECT_EQ(rows[33].count, 1);
    EXPECT_NEAR(rows[33].depthIn, 9.0, kDepthTolerance);
    EXPECT_DOUBLE_EQ(rows[33].upperBound, 8.25); // the top class repeats the last bound
    EXPECT_EQ(stats.eventCount(), 4);
    EXPECT_NEAR(stats.eventDepthIn(), 0.25 + 0.26 + 8.25 + 9.0, kDepthTolerance);
}

TEST(RainfallStatistics, ClassifiesEachQuarterHourByItsIntensity) {
    RainfallStatistics stats;
    // Intensity is each quarter-hour depth times 4. 0.0625 gives 0.25 in/h (row 0), 0.07 gives
    // 0.28 (row 1), 2.0625 gives 8.25 (row 32) and 2.5 gives 10 in/h (the top row). The dry value
    // counts in no class and not in the average over 4.
    feed(stats, {{0, 0.0625}, {15, 0.07}, {30, 0.0}, {45, 2.5}, {60, 2.0625}});
    // 0.25, 0.28, (dry), 10.0 and 8.25 in/h
    const auto rows = stats.intensityClasses();
    EXPECT_EQ(rows[0].count, 1);
    EXPECT_EQ(rows[1].count, 1);
    EXPECT_EQ(rows[32].count, 1);
    EXPECT_EQ(rows[33].count, 1);
    EXPECT_NEAR(rows[33].depthIn, 2.5, kDepthTolerance);
    EXPECT_EQ(stats.positiveValueCount(), 4);
    EXPECT_NEAR(stats.averageIntensityInPerHour(), (0.25 + 0.28 + 10.0 + 8.25) / 4, kDepthTolerance);
    EXPECT_NEAR(stats.totalRainIn(), 0.0625 + 0.07 + 2.5 + 2.0625, kDepthTolerance);
}

TEST(RainfallStatistics, CountsTheYearsReadAndTheirAverageRain) {
    RainfallStatistics stats;
    // Years read run from the first year to the last inclusive. 1990 to 1993 makes 4, even though
    // 1992 has no value. The 3 in total is averaged over those 4 years.
    stats.addValue(at(0, 1990), 1.0);
    stats.addValue(at(0, 1991), 0.0);
    stats.addValue(at(0, 1993), 2.0);
    stats.finish();
    EXPECT_EQ(stats.firstYearRead(), 1990);
    EXPECT_EQ(stats.lastYearRead(), 1993);
    EXPECT_EQ(stats.yearsRead(), 4);
    EXPECT_NEAR(stats.averageAnnualRainIn(), 0.75, kDepthTolerance);
}

TEST(RainfallStatistics, AveragesTheRainOverTheRecordsRealLengthInMonths) {
    struct Case {
        int firstYear, firstMonth, lastYear, lastMonth;
        double years; // the record's length
    };
    // 25 months across three calendar years; 109 months across ten; one whole year.
    for (const Case& c :
         {Case{2011, 12, 2013, 12, 25.0 / 12}, Case{1988, 12, 1997, 12, 109.0 / 12}, Case{2013, 1, 2013, 12, 1.0}}) {
        RainfallStatistics stats;
        // The record length counts months from the first addDay month to the last, inclusive, over
        // 12. December 2011 to December 2013 is 25 months. The average rain divides the 10 in by
        // that length, not by the number of calendar years touched.
        stats.addDay(c.firstYear, c.firstMonth);
        stats.addValue(at(0, c.firstYear), 10.0);
        stats.addDay(c.lastYear, c.lastMonth);
        EXPECT_NEAR(stats.recordYears(), c.years, 1e-12) << c.firstYear;
        EXPECT_NEAR(stats.averageAnnualRainIn(), 10.0 / c.years, kDepthTolerance) << c.firstYear;
    }
}

TEST(RainfallStatistics, GivesZerosForARecordWithoutRain) {
    RainfallStatistics stats;
    // A record of only dry values still counts its one year. An object never fed reports 0 years
    // and an average of 0.
    feed(stats, {{0, 0.0}, {15, 0.0}});
    EXPECT_EQ(stats.eventCount(), 0);
    EXPECT_EQ(stats.positiveValueCount(), 0);
    EXPECT_EQ(stats.averageIntensityInPerHour(), 0.0);
    for (const RainfallClass& c : stats.eventClasses()) EXPECT_EQ(c.count, 0);
    for (const RainfallClass& c : stats.intensityClasses()) EXPECT_EQ(c.count, 0);
    EXPECT_EQ(stats.yearsRead(), 1);

    RainfallStatistics nothing;
    EXPECT_EQ(nothing.yearsRead(), 0);
    EXPECT_EQ(nothing.averageAnnualRainIn(), 0.0);
}

TEST(RainfallStatistics, ResetForgetsEverythingIncludingTheOpenEvent) {
    RainfallStatistics stats;
    // The value in 2002 is left open before reset. finish afterwards therefore has nothing to
    // close, and the first year read is taken afresh from the next value.
    feed(stats, {{0, 1.0}, {1000, 1.0}});
    stats.addValue(at(5000, 2002), 0.5); // open event
    stats.reset();
    EXPECT_FALSE(stats.finish());
    EXPECT_EQ(stats.eventCount(), 0);
    EXPECT_EQ(stats.totalRainIn(), 0.0);
    EXPECT_FALSE(stats.anyValueRead());
    stats.addValue(at(0, 1995), 0.1);
    EXPECT_EQ(stats.firstYearRead(), 1995);
}

} // namespace
} // namespace sedsim::report
