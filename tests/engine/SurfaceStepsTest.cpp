// A surface's recorded steps read back in order: every minute and runoff as added, across runs of
// consecutive steps and across the blocks the runoff is kept in.
#include "engine/SurfaceSteps.h"
#include "RecordedSteps.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace sedsim;

using enginetest::stepsOf;

TEST(SurfaceSteps, ReadsBackEveryStepAsAddedAcrossRunsAndBlocks) {
    // Runs of 1 step, of more than a block, gaps of one step and of days; the second block starts inside
    // a run, the third at a run's start (the fourth run ends exactly at the second block's end).
    constexpr int64_t kBlock = static_cast<int64_t>(SurfaceSteps::kBlockSteps);
    const std::vector<std::pair<int64_t, int64_t>> runs = {
        {1000, 1}, {1010, 3}, {1100, kBlock + 5}, {5000000, kBlock - 9}, {9000000, 100}, {9990000, 7}};
    std::vector<std::pair<int64_t, double>> added;
    for (const auto& [first, count] : runs)
        for (int64_t i = 0; i < count; ++i)
            added.emplace_back(first + 5 * i, 0.25 * static_cast<double>(added.size()) + 1e-9);
    ASSERT_EQ(added[2 * kBlock].first, 9000000); // the third block starts with a run

    SurfaceSteps steps;
    EXPECT_TRUE(steps.empty());
    for (const auto& [minute, runoff] : added) steps.add(minute, runoff);
    EXPECT_EQ(steps.size(), added.size());
    EXPECT_GE(steps.bytes(), 3 * SurfaceSteps::kBlockSteps * sizeof(double));
    EXPECT_EQ(stepsOf(steps), added);

    // A copy (a pass's state is copied for a worker) reads the same, and a place can be resumed.
    const SurfaceSteps copy = steps;
    EXPECT_EQ(stepsOf(copy), added);
    SurfaceSteps::Position p;
    for (int i = 0; i < 4; ++i) copy.take(p);
    EXPECT_EQ(copy.minute(p), 1100); // the first step of the third run
    EXPECT_EQ(copy.take(p), added[4].second);
}
