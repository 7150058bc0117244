#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "engine/solids/FlowRateSplit.h"
#include "engine/solids/FlowRateTables.h"

using namespace sedsim::solids;

namespace {
constexpr double kRelativeTolerance = 1e-9;
}

// The bucketed accumulation must equal the direct per-rate sums of amount x min(Q_i, Q)/Q.
TEST(FlowRateSplit, EqualsTheDirectSumsOverEveryRateIncludingExactSquaresAndTheExtremes) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::pair<double, double>> steps{{1.0, 2.0},  {4.0, 3.0}, {900.0, 1.0},  {900.5, 5.0},
                                               {0.01, 1.0}, {0.0, 4.0}, {2500.0, 2.0}, {16.0000001, 1.0}};
  for (int i = 0; i < 5000; ++i) steps.push_back({1000.0 * unit(random) * unit(random), unit(random)});
  FlowRateSplit split;
  double upTo[FlowRateSplit::kRateCount] = {}, above[FlowRateSplit::kRateCount] = {};
  for (auto [q, amount] : steps) {
    split.add(q, amount);
    for (int i = 0; i < FlowRateSplit::kRateCount; ++i) {
      const double qi = (i + 1.0) * (i + 1.0);
      if (q > 0.0) {
        upTo[i] += amount * std::min(qi, q) / q;
        above[i] += q > qi ? amount * (q - qi) / q : 0.0;
      } else {
        above[i] += amount; // no flow to carry it
      }
    }
  }
  for (int i = 0; i < FlowRateSplit::kRateCount; ++i) {
    EXPECT_NEAR(split.upTo(i), upTo[i], upTo[i] * kRelativeTolerance) << "row " << i;
    EXPECT_NEAR(split.above(i), above[i], above[i] * kRelativeTolerance + 1e-12) << "row " << i;
  }
  EXPECT_EQ(FlowRateSplit::rate_L_per_s(29), 900.0);
  EXPECT_EQ(FlowRateSplit{}.percentUpTo(3), 0.0);
}

TEST(FlowRateTables, FillTheHydrologyTableAndThePollutographOfAHandCheckedStep) {
  FlowRateTables tables;
  tables.addStep(10.0, 2.0);
  // Q = 4 L/s: 4 x 300 L treated, 6 x 300 over; Q = 16 L/s: all 3000 L; mass split the same way.
  EXPECT_NEAR(tables.volume_L().upTo(1), 1200.0, 1e-9);
  EXPECT_NEAR(tables.volume_L().above(1), 1800.0, 1e-9);
  EXPECT_NEAR(tables.volume_L().upTo(3), 3000.0, 1e-9);
  EXPECT_NEAR(tables.volume_L().above(3), 0.0, 1e-9);
  EXPECT_NEAR(tables.mass_kg().upTo(1), 0.8, 1e-12);
  EXPECT_NEAR(tables.mass_kg().percentUpTo(1), 40.0, 1e-9);
  EXPECT_NEAR(tables.mass_kg().total(), 2.0, 1e-12);
  tables.reset();
  EXPECT_EQ(tables.volume_L().total(), 0.0);
}

// A flow above every rate, however large (an infinite one too), is filed above the last row at once.
TEST(FlowRateSplit, FilesHugeAndInfiniteFlowsAboveEveryRate) {
  for (double q : {901.0, 1e30, 9.9e31, std::numeric_limits<double>::infinity()}) {
    FlowRateSplit split;
    split.add(q, 2.0);
    EXPECT_EQ(split.total(), 2.0) << q;
    EXPECT_LE(split.upTo(FlowRateSplit::kRateCount - 1), 2.0) << q;
    EXPECT_GE(split.above(FlowRateSplit::kRateCount - 1), 0.0) << q;
  }
}
