/*
 * Checks that AnnualResults turns per-model running totals into one row per closed year. Each
 * year's percentages come from the change in the totals since the previous close. reset clears
 * both the rows and the totals that the next year is differenced against.
 */
#include "engine/report/AnnualResults.h"

#include <gtest/gtest.h>

#include <vector>

namespace sedsim::report {
namespace {

constexpr double kPercentTolerance = 1e-9;

TEST(AnnualResults, DifferencesTheRunningTotalsAtEachYearEnd) {
    AnnualResults annual;
    // model 1 treats everything, model 2 half; removals differ by year.
    std::vector<ModelRunningTotals> totals = {{100, 100, 80, 40, 100}, {50, 100, 40, 30, 100}};
    annual.closeYear(1990, totals);
    // A worked example for the second model in 1991. The first field rises from 50 to 150 and the
    // second from 100 to 400, so 100 / 300 is 33.3 % treated. Removal is the third field's rise
    // less the fourth's, (140 - 40) - (110 - 30) = 20. That is divided by the fifth field's rise
    // of 200, giving 10 %.
    totals = {{400, 400, 380, 140, 300}, {150, 400, 140, 110, 300}};
    annual.closeYear(1991, totals);

    ASSERT_EQ(annual.rows().size(), 2u);
    const AnnualRow& first = annual.rows()[0];
    EXPECT_EQ(first.year, 1990);
    EXPECT_NEAR(first.runoffTreatedPercent[0], 100.0, kPercentTolerance);
    EXPECT_NEAR(first.runoffTreatedPercent[1], 50.0, kPercentTolerance);
    EXPECT_NEAR(first.tssRemovalPercent[0], 40.0, kPercentTolerance); // (80 - 40) / 100
    EXPECT_NEAR(first.tssRemovalPercent[1], 10.0, kPercentTolerance); // (40 - 30) / 100

    const AnnualRow& second = annual.rows()[1];
    EXPECT_EQ(second.year, 1991);
    EXPECT_NEAR(second.runoffTreatedPercent[1], 100.0 * 100 / 300, kPercentTolerance);
    EXPECT_NEAR(second.tssRemovalPercent[0], 100.0 * (240 - 40) / 200, kPercentTolerance);
    EXPECT_NEAR(second.tssRemovalPercent[1], 100.0 * (30 - 10) / 200, kPercentTolerance);
}

TEST(AnnualResults, GivesZeroForADryYearAndStartsOverAfterReset) {
    AnnualResults annual;
    const std::vector<ModelRunningTotals> totals = {{10, 20, 5, 1, 10}};
    annual.closeYear(1990, totals);
    // Repeating the same totals makes every difference zero, and the row then holds 0 for both
    // percentages.
    annual.closeYear(1991, totals); // nothing happened in 1991
    EXPECT_EQ(annual.rows()[1].runoffTreatedPercent[0], 0.0);
    EXPECT_EQ(annual.rows()[1].tssRemovalPercent[0], 0.0);

    annual.reset();
    EXPECT_TRUE(annual.rows().empty());
    // After reset the same totals give 10 of 20 treated, which is 50 %.
    annual.closeYear(1990, totals); // differenced against zero again
    EXPECT_NEAR(annual.rows()[0].runoffTreatedPercent[0], 50.0, kPercentTolerance);
}

} // namespace
} // namespace sedsim::report
