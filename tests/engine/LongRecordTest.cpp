// The 31-year real hourly record with the default site: the run completes, counts the record's
// missing values and keeps the surface water balance closed.
#include "tests/engine/EngineCall.h"

#include <gtest/gtest.h>

namespace {
constexpr double kContinuityBoundPercent = 1.0; // |continuity error| of the 31-year run, %
}

TEST(LongRecord, ThirtyOneYearsOfTheDefaultSiteKeepTheWaterBalanceWithinOnePercent) {
    enginetest::EngineCall call("long");
    call.rainfallFileName = "CO3005.ndc";
    call.rainfallFilePath = enginetest::shippedRecord("CO3005.ndc");
    call.integers[4] = 1949;
    call.integers[5] = 1979;
    enginetest::HostRecord host;
    enginetest::installRecordingHost(host);
    call.run();
    sedsim_set_host(nullptr);
    ASSERT_EQ(call.summary.completed, 1);
    const SedsimRunSummary& s = call.summary;
    EXPECT_GT(s.rainfall_volume_ft3, 0.0);
    EXPECT_GT(s.runoff_volume_ft3, 0.0);
    EXPECT_LT(std::fabs(s.continuity_error_percent), kContinuityBoundPercent) << s.continuity_error_percent;
    const double closed =
        s.runoff_volume_ft3 + s.evaporation_volume_ft3 + s.infiltration_volume_ft3 + s.surface_storage_ft3;
    EXPECT_NEAR(100.0 * (s.rainfall_volume_ft3 - closed) / s.rainfall_volume_ft3, s.continuity_error_percent, 1e-9);
    EXPECT_GT(s.missing_value_count, 0);
    for (int m = 1; m < 12; ++m) EXPECT_GE(call.runoffTreated[m], call.runoffTreated[m - 1]);
    // Progress: years as labels and range, the calibration stretch first, then year by year.
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0], "Hydrology & TSS Simulation|Calculating Hydrology and TSS Removal|1949|1979|1|31");
    EXPECT_EQ(host.updates.front(), "Calculating Hydrology and TSS Removal|Calibrating TSS EMC||1");
    EXPECT_EQ(host.updates.back(), "Calculating Hydrology and TSS Removal|Calculating for year |1979|31");
    EXPECT_EQ(host.closed, 1);
}
