// The 31-year real hourly record with the default site: the run completes, counts the record's
// missing values and keeps the surface water balance closed.
#include "tests/engine/EngineCall.h"

#include <gtest/gtest.h>

namespace {
constexpr double kContinuityBoundPercent = 1.0; // |continuity error| of the 31-year run, %
}

TEST(LongRecord, ThirtyOneYearsOfTheDefaultSiteKeepTheWaterBalanceWithinOnePercent) {
    enginetest::EngineCall call("long");
    call.rainfallFileName = "Record.dat";
    call.rainfallFilePath = enginetest::sharedData("Record.dat");
    call.integers[4] = 1949;
    call.integers[5] = 1979;
    call.run();
    ASSERT_EQ(call.summary.completed, 1);
    const SedsimRunSummary& s = call.summary;
    EXPECT_GT(s.rainfall_volume_ft3, 0.0);
    EXPECT_GT(s.runoff_volume_ft3, 0.0);
    EXPECT_LT(std::fabs(s.continuity_error_percent), kContinuityBoundPercent) << s.continuity_error_percent;
    const double closed = s.runoff_volume_ft3 + s.evaporation_volume_ft3 + s.infiltration_volume_ft3 +
                          s.surface_storage_ft3;
    EXPECT_NEAR(100.0 * (s.rainfall_volume_ft3 - closed) / s.rainfall_volume_ft3, s.continuity_error_percent, 1e-9);
    EXPECT_GT(s.missing_value_count, 0);
    for (int m = 1; m < 12; ++m) EXPECT_GE(call.runoffTreated[m], call.runoffTreated[m - 1]);
}
