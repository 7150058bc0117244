// Results do not jump when the daily evaporation reaches 0: a run without evaporation gives what a run
// with a trace of it gives (the runoff of an event ends, and solids build up in the dry spell after it).
#include "tests/engine/EngineCall.h"

#include <gtest/gtest.h>

namespace {
constexpr double kRemovalTolerancePoints = 0.5; // % points between 0 and 0.001 mm/day (the jump was 10)
constexpr double kContinuityTolerancePercent = 0.05;
constexpr float kTraceInPerDay = 0.001f / 25.4f; // 0.001 mm/day
} // namespace

TEST(Evaporation, ZeroGivesTheResultsOfATraceOfEvaporation) {
    enginetest::EngineCall none("evaporation-none"), trace("evaporation-trace");
    none.site[10] = 0.0f;
    trace.site[10] = kTraceInPerDay;
    none.run();
    trace.run();
    ASSERT_EQ(none.summary.completed, 1);
    ASSERT_EQ(trace.summary.completed, 1);
    for (int m = 0; m < none.summary.model_count; ++m) {
        EXPECT_NEAR(none.modelRemoval[m], trace.modelRemoval[m], kRemovalTolerancePoints) << "model " << m;
        EXPECT_NEAR(none.runoffTreated[m], trace.runoffTreated[m], kRemovalTolerancePoints) << "model " << m;
    }
    // Without evaporation none is counted, and the water balance is kept as well as with a trace of it.
    EXPECT_EQ(none.summary.evaporation_volume_ft3, 0.0);
    EXPECT_NEAR(none.summary.continuity_error_percent, trace.summary.continuity_error_percent,
                kContinuityTolerancePercent);
}
