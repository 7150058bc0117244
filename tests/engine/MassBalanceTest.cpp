// Solids mass balance of every model through the whole driver: mass in = removed + effluent + by-passed,
// with the oil line, winter sand, dry weather flow, a splitter and upstream storage all active.
#include "engine/HostCallbackTable.h"
#include "engine/RunInputs.h"
#include "engine/Simulation.h"
#include "tests/engine/ShippedRecords.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace sedsim;

namespace {
// Tolerance relative to each model's total mass, so the check scales with the size of the record.
constexpr double kMassBalanceRelative = 1e-9;
}

TEST(SimulationMassBalance, EveryModelAccountsForAllItsSolids) {
    // An empty path means the scratch folder could not be made, and the run would have nowhere to
    // write temp.out.
    const tarnsize::testing::ScratchFolder folder("sedsim-test-massbalance");
    ASSERT_FALSE(folder.path().empty());
    RunInputs in;
    in.us = true;
    in.unitsText = "US";
    in.region = "Canada";
    in.distributor = "Brennex";
    in.rainfallFileName = "116157_15M_2013.ndc";
    in.rainfallFilePath = enginetest::shippedRecord("IL6157.ndc");
    in.reportFilePath = (folder / "temp.out").string();
    const float site[13] = {3, 65, 723, 0.02f, 0.2f, 2, 2.44f, 0.4f, 0.00055f, 0.01f, 0.16f, 0.25f, 0.015f};
    const int integers[14] = {3, 1, 6, 3, 2013, 2013, 12, 3, 0, 0, 1, 0, 12, 2};
    const float loading[11] = {0.057f, 0.04f, 1.1f, 100, 125, 125, 0.4f, 0.2f, 0.08f, 1.15f, 0.5f};
    const float sg[5] = {2.65f, 2.65f, 2.65f, 2.65f, 2.65f}, size[5] = {10, 75, 150, 300, 1000};
    const float pct[5] = {20, 40, 40, 50, 50};
    const float storage[2] = {0, 0.1f}, discharge[2] = {0, 1.0f};
    // Particle arrays have 5 rows and storage arrays 2 points, matching the counts passed here.
    RawArguments raw{900, site, integers, 5, 2, loading, sg, size, pct, storage, discharge, 2.0f, 0.02f, 0};
    // The simulation is built from `in` alone, so the raw arguments must be folded into it before
    // construction.
    normaliseUnits(raw, in);

    Simulation simulation(in, HostCallbackTable::current());
    const SimulationResult r = simulation.run();
    ASSERT_TRUE(r.completed);
    // The 12 solids models and 7 oil models are checked separately below.
    ASSERT_EQ(r.modelMasses.size(), 12u);
    ASSERT_EQ(r.oilModelMasses.size(), 7u);
    // There are two identities per model. Removed + effluent + by-passed equals the total. Tank
    // inflow + by-passed also equals the total, so whatever enters the tank is either removed or
    // leaves as effluent. For example, with a total of 100 kg and 10 kg by-passed, the tank takes
    // 90 kg, split between removed and effluent.
    auto check = [](const ModelMass& m, const std::string& what) {
        EXPECT_GT(m.totalKg, 0.0) << what;
        EXPECT_NEAR(m.removedKg + m.effluentKg + m.bypassedKg, m.totalKg, kMassBalanceRelative * m.totalKg) << what;
        EXPECT_NEAR(m.tankInflowKg + m.bypassedKg, m.totalKg, kMassBalanceRelative * m.totalKg) << what;
        EXPECT_GT(m.bypassedKg, 0.0) << what; // the 2 cfs splitter by-passes the storm peaks
    };
    for (size_t m = 0; m < r.modelMasses.size(); ++m) check(r.modelMasses[m], "model " + std::to_string(m + 1));
    for (size_t m = 0; m < r.oilModelMasses.size(); ++m)
        check(r.oilModelMasses[m], "oil model " + std::to_string(m + 1));
    // Every model sees the same solids.
    EXPECT_NEAR(r.modelMasses.front().totalKg, r.modelMasses.back().totalKg, 1e-9 * r.modelMasses.front().totalKg);
}
