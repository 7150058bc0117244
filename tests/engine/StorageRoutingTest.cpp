// Storage-indication routing and the flow share of every model.
#include "engine/StorageRouting.h"
#include "engine/FlowShare.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sedsim;

TEST(StorageRouting, SinglePointChangesNothingAndInflowAboveTheCurvePassesThrough) {
    StorageRouting single({0.0}, {0.0});
    EXPECT_FALSE(single.active());
    for (double q : {0.0, 3.5, 120.0}) EXPECT_EQ(single.route(q), q);

    // 0.01 ac-ft holding 1 cfs at its top.
    StorageRouting curve({0.0, 0.01}, {0.0, 1.0});
    const double top = 2 * 0.01 * StorageRouting::kLitresPerAcreFoot / 300 + 1.0 * StorageRouting::kLitresPerCubicFoot;
    EXPECT_EQ(curve.route(top), top); // N = top: full, the inflow passes on
    EXPECT_DOUBLE_EQ(curve.storedL(), 0.01 * StorageRouting::kLitresPerAcreFoot);
}

TEST(StorageRouting, InterpolatesStorageAndOutflowOnTheIndicationCurve) {
    StorageRouting curve({0.0, 0.01}, {0.0, 1.0});
    const double sTop = 0.01 * StorageRouting::kLitresPerAcreFoot;
    const double oTop = StorageRouting::kLitresPerCubicFoot;
    const double xTop = 2 * sTop / 300 + oTop;
    // First step from empty: N = I. Half the indication gives half storage and half outflow.
    const double inflow = xTop / 2;
    EXPECT_NEAR(curve.route(inflow), oTop / 2, 1e-9);
    EXPECT_NEAR(curve.storedL(), sTop / 2, 1e-6);
    // Then with no inflow: N = I_p + 2 S_p/300 - O_p, and the storage drains.
    const double n = inflow + 2 * (sTop / 2) / 300 - oTop / 2;
    EXPECT_NEAR(curve.route(0.0), oTop * n / xTop, 1e-9);
    // Near-empty indication (<= 0.1 L/s) empties the storage and passes the inflow.
    StorageRouting tiny({0.0, 0.01}, {0.0, 1.0});
    EXPECT_EQ(tiny.route(0.05), 0.05);
    EXPECT_EQ(tiny.storedL(), 0.0);
}

TEST(FlowShare, EachModelTreatsUpToItsRateAndTheSplitterLimit) {
    FlowShare share({8, 18, 140}, -1);
    share.apply(20.0);
    EXPECT_THAT(share.treatedFlows(), ::testing::ElementsAre(8, 18, 20));
    share.apply(4.0);
    EXPECT_DOUBLE_EQ(share.volumes()[0].treatedL, (8 + 4) * 300.0);
    EXPECT_DOUBLE_EQ(share.volumes()[0].bypassedL, 12 * 300.0);
    EXPECT_DOUBLE_EQ(share.percentTreated(2), 100.0);
    EXPECT_DOUBLE_EQ(share.percentTreated(0), 100.0 * 12 / 24);

    FlowShare split({8, 18, 140}, 5.0); // 0.005 m3/s
    split.apply(20.0);
    EXPECT_THAT(split.treatedFlows(), ::testing::ElementsAre(5, 5, 5));
    EXPECT_DOUBLE_EQ(split.volumes()[2].bypassedL, 15 * 300.0);
    EXPECT_DOUBLE_EQ(split.conveyedFlow(20.0), 5.0);
}
