#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/solids/TssLoading.h"

using namespace sedsim::solids;

namespace {
constexpr double kRelativeTolerance = 1e-9;
constexpr double kSquareMetresPerAcre = 10000.0 / 2.471;

double sum(std::span<const double> v) { return std::accumulate(v.begin(), v.end(), 0.0); }

// Flow (L/s) that puts a runoff depth h (mm) on `acres` in one 5-minute step.
double flowForDepth(double h_mm, double acres) { return h_mm * acres * kSquareMetresPerAcre / 300.0; }

std::vector<ParticleClass> stormwater(std::initializer_list<std::pair<double, double>> diameterPercent) {
  std::vector<ParticleClass> classes;
  for (auto [d, p] : diameterPercent) classes.push_back({d, p, 2.65, 0.0, false});
  return classes;
}
} // namespace

TEST(TssLoadingMethods, EventMeanConcentrationCarriesExactlyTheConcentrationOfTheRunoff) {
  LoadingParameters p;
  p.method = LoadingMethod::EventMeanConcentration;
  p.emc_mg_per_L = 125.0;
  TssLoading loading(p, stormwater({{20, 30}, {75, 50}, {300, 20}}), 2.0, 4.0, 9);
  double mass = 0.0;
  for (double q : {0.4, 12.0, 130.5, 3.3}) mass += sum(loading.flowStep(q, 1.0, 6));
  EXPECT_NEAR(loading.averageEmc_mg_per_L(), 125.0, 125.0 * kRelativeTolerance);
  EXPECT_NEAR(mass, loading.totalMass_kg(), mass * kRelativeTolerance);
  // A class gets its percent of the step: 125 mg/L x 10 L/s x 300 s x 50 %.
  EXPECT_NEAR(loading.flowStep(10.0, 1.0, 6)[1], 125e-6 * 10.0 * 300.0 * 0.5, 1e-12);

  // With dry weather flow making a fifth of every flow, the runoff share alone carries solids.
  TssLoading withBaseFlow(p, stormwater({{75, 100}}), 2.0, 4.0, 9);
  for (double q : {5.0, 50.0}) withBaseFlow.flowStep(q, 0.8, 6);
  withBaseFlow.flowStep(1.0, 0.0, 6); // base flow only
  EXPECT_NEAR(withBaseFlow.averageEmc_mg_per_L(), 125.0 * 55.0 * 0.8 / 56.0, 1e-9);
}

TEST(TssLoadingMethods, PowerWashoffGivesEveryClassTheSameMassAndCapsAvailabilityAtOne) {
  LoadingParameters p;
  p.method = LoadingMethod::PowerWashoff;
  p.power_washoff_factor = 0.002;
  p.power_washoff_exponent = 1.3;
  p.availability_size_um = 100.0;
  const double acres = 3.0;
  const double q = 40.0;
  const double r_mm_per_h = q * 3600.0 / (acres * kSquareMetresPerAcre);
  const double formula = 0.002 * std::pow(r_mm_per_h, 1.3);

  struct Case {
    const char* what;
    double a, b, c;
    double expectedAvailability;
  };
  const Case cases[] = {
      {"huge B x R^C is capped at 1", 0.5, 1e6, 1.0, 1.0},
      {"below the cap", 0.2, 0.01, 1.0, 0.2 + 0.01 * r_mm_per_h},
  };
  for (const Case& c : cases) {
    p.availability_a = c.a;
    p.availability_b = c.b;
    p.availability_c = c.c;
    TssLoading loading(p, stormwater({{20, 10}, {75, 85}, {150, 3}, {400, 2}}), acres, acres, 9);
    const auto m = loading.flowStep(q, 1.0, 7);
    EXPECT_NEAR(m[0], formula, formula * kRelativeTolerance) << c.what;
    EXPECT_NEAR(m[1], formula, formula * kRelativeTolerance) << c.what;
    const double available = 0.002 * std::pow(c.expectedAvailability * r_mm_per_h, 1.3);
    EXPECT_NEAR(m[2], available, available * kRelativeTolerance) << c.what;
    EXPECT_NEAR(m[3], m[2], available * kRelativeTolerance) << c.what;
  }
  p.availability_a = 0.0;
  p.availability_b = 0.0;
  p.availability_size_um = 1000.0; // above every diameter: availability never used
  TssLoading loading(p, stormwater({{20, 10}, {75, 85}, {150, 5}}), acres, acres, 9);
  EXPECT_NEAR(sum(loading.flowStep(q, 1.0, 7)), 3.0 * formula, formula * kRelativeTolerance);
}

TEST(TssLoadingMethods, PowerMonthsOfTheMixedMethodRunOverTheNewYear) {
  LoadingParameters p;
  p.method = LoadingMethod::BuildupWithPowerMonths;
  p.power_washoff_factor = 0.01;
  p.power_washoff_exponent = 1.0;
  p.power_winter_start_month = 12;
  p.power_winter_end_month = 2;
  p.availability_size_um = 1000.0; // every class takes the whole depth and intensity
  p.buildup_power_per_day = 0.4;
  p.washoff_exponent_per_mm = 0.2;
  for (int month : {12, 1, 2, 3, 11}) {
    TssLoading loading(p, stormwater({{75, 100}}), 1.0, 1.0, 9);
    loading.jumpDry(5.0);
    const double surfaceBefore = loading.currentBuildup_kg();
    const double m = loading.flowStep(10.0, 1.0, month)[0];
    const bool power = month == 12 || month <= 2;
    const double r = 10.0 * 3600.0 / kSquareMetresPerAcre;
    if (power) {
      EXPECT_NEAR(m, 0.01 * r, 1e-12) << month;
    } else {
      const double h = 10.0 * 300.0 / kSquareMetresPerAcre;
      EXPECT_NEAR(m, surfaceBefore * (1.0 - std::exp(-0.2 * h)), 1e-12) << month;
    }
  }
}

// Hand check: a dry stretch, a two-step event, a short dry spell, and the first step of the next event,
// whose surface still holds the first event's residual with B_t (which already includes it) on top.
TEST(TssBuildupWashoff, MatchesAHandCheckedTwoStepEventAndAddsTheResidualOnTop) {
  LoadingParameters p;
  p.method = LoadingMethod::BuildupWashoff;
  p.buildup_power_per_day = 0.5;
  p.washoff_exponent_per_mm = 0.1;
  p.availability_a = 0.5; // a = 0.5 at every intensity
  p.availability_size_um = 100.0;
  const double acres = 2.0;
  TssLoading loading(p, stormwater({{50, 40}, {200, 60}}), acres, 5.0, 9);
  const double ceiling = 6.0 * acres;

  loading.jumpDry(2.0); // jumped stretch: fixed rate 0.4 per day from a clean surface
  const double bt1 = ceiling * (1.0 - std::exp(-0.4 * 2.0));
  EXPECT_NEAR(loading.currentBuildup_kg(), bt1, 1e-12);

  // Step 1: h = 1 mm, P = 1, P_a = 0.5.
  auto m = loading.flowStep(flowForDepth(1.0, acres), 1.0, 5);
  double fine = 0.4 * bt1, coarse = 0.6 * bt1;
  EXPECT_NEAR(m[0], fine * (1.0 - std::exp(-0.1 * 1.0)), 1e-12);
  EXPECT_NEAR(m[1], coarse * (1.0 - std::exp(-0.1 * 0.5)), 1e-12);
  fine *= std::exp(-0.1 * 1.0);
  coarse *= std::exp(-0.1 * 0.5);
  // Step 2: h = 2 mm, cumulative P = 3, P_a = 1.5 (the cumulative depth drives every step).
  m = loading.flowStep(flowForDepth(2.0, acres), 1.0, 5);
  EXPECT_NEAR(m[0], fine * (1.0 - std::exp(-0.1 * 3.0)), 1e-12);
  EXPECT_NEAR(m[1], coarse * (1.0 - std::exp(-0.1 * 1.5)), 1e-12);
  fine *= std::exp(-0.1 * 3.0);
  coarse *= std::exp(-0.1 * 1.5);
  const double residual = fine + coarse;

  // One computed dry step at k_b, then a jumped day at 0.4 per day over the whole dry time.
  loading.dryStep();
  EXPECT_NEAR(loading.currentBuildup_kg(), residual + (ceiling - residual) * (1.0 - std::exp(-0.5 * 5.0 / 1440.0)),
              1e-12);
  loading.jumpDry(1.0);
  const double bt2 = residual + (ceiling - residual) * (1.0 - std::exp(-0.4 * (1.0 + 5.0 / 1440.0)));
  EXPECT_NEAR(loading.currentBuildup_kg(), bt2, 1e-12);
  EXPECT_NEAR(loading.surfaceMass_kg()[0], fine, 1e-12);

  // Next event, h = 1 mm: P restarted at 0, the class masses are residual + B_t x p.
  m = loading.flowStep(flowForDepth(1.0, acres), 1.0, 5);
  EXPECT_NEAR(m[0], (fine + 0.4 * bt2) * (1.0 - std::exp(-0.1 * 1.0)), 1e-12);
  EXPECT_NEAR(m[1], (coarse + 0.6 * bt2) * (1.0 - std::exp(-0.1 * 0.5)), 1e-12);
}

TEST(TssBuildupWashoff, NeverBuildsUpBeyondTheMaximumAndTreatsBaseFlowAloneAsDry) {
  LoadingParameters p;
  p.buildup_power_per_day = 2.0;
  p.washoff_exponent_per_mm = 0.1;
  TssLoading loading(p, stormwater({{75, 100}}), 1.5, 1.5, 9);
  loading.jumpDry(400.0);
  EXPECT_NEAR(loading.currentBuildup_kg(), 6.0 * 1.5, 1e-12);
  // Base flow only: no solids, but the surface keeps building and the volume counts.
  loading.jumpDry(0.0);
  const double before = loading.currentBuildup_kg();
  EXPECT_EQ(sum(loading.flowStep(2.0, 0.0, 5)), 0.0);
  EXPECT_GE(loading.currentBuildup_kg(), before);
  EXPECT_NEAR(loading.totalVolume_L(), 600.0, 1e-12);
}

TEST(TssCalibration, StretchLengthFollowsTheRecordSpan) {
  const std::pair<int, int> table[] = {{0, 9},   {3, 9},   {4, 12},  {6, 12},  {7, 24},  {9, 24},
                                       {10, 36}, {12, 36}, {13, 48}, {15, 48}, {16, 60}, {31, 60}};
  for (auto [span, months] : table) EXPECT_EQ(TssLoading::calibrationMonths(span), months) << span;
}

TEST(TssCalibration, ScalesTheMaximumBuildupToTheTargetConcentrationAfterNMonths) {
  LoadingParameters p;
  p.buildup_power_per_day = 0.4;
  p.washoff_exponent_per_mm = 0.3;
  p.buildup_emc_mg_per_L = 80.0;
  p.availability_size_um = 1000.0;
  TssLoading loading(p, stormwater({{75, 100}}), 1.0, 1.0, 12);
  EXPECT_TRUE(loading.calibrating());
  for (int month = 1; month <= 11; ++month) {
    loading.jumpDry(10.0);
    for (int s = 0; s < 6; ++s) loading.flowStep(20.0, 1.0, month);
    EXPECT_FALSE(loading.monthChanged(1)) << month;
  }
  const double simulated = loading.averageEmc_mg_per_L();
  ASSERT_GT(simulated, 0.0);
  EXPECT_TRUE(loading.monthChanged(1));
  EXPECT_NEAR(loading.maxBuildup_kg_per_acre(), 6.0 * 80.0 / simulated, 1e-9);
  loading.restartAfterCalibration();
  EXPECT_FALSE(loading.calibrating());
  EXPECT_EQ(loading.totalMass_kg(), 0.0);
  EXPECT_EQ(loading.currentBuildup_kg(), 0.0);
  EXPECT_FALSE(loading.monthChanged(1)); // the counter is past N: no second calibration
  EXPECT_FALSE(loading.recordEnded());

  // A new design-table pass keeps B and calibrates again from it.
  const double calibrated = loading.maxBuildup_kg_per_acre();
  loading.startPass();
  EXPECT_TRUE(loading.calibrating());
  EXPECT_EQ(loading.maxBuildup_kg_per_acre(), calibrated);
}

TEST(TssCalibration, WaitsForFlowRestartsTheCounterAndCalibratesAtTheEndOfAShortRecord) {
  LoadingParameters p;
  p.method = LoadingMethod::EventMeanConcentration;
  p.emc_mg_per_L = 50.0;
  p.buildup_emc_mg_per_L = 100.0;
  TssLoading loading(p, stormwater({{75, 100}}), 1.0, 1.0, 9);
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(loading.monthChanged(1)); // no volume: the counter restarts
  EXPECT_TRUE(loading.calibrating());
  loading.flowStep(5.0, 1.0, 1);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(loading.monthChanged(1));
  EXPECT_TRUE(loading.monthChanged(1));
  EXPECT_NEAR(loading.maxBuildup_kg_per_acre(), 12.0, 1e-9);

  TssLoading shortRecord(p, stormwater({{75, 100}}), 1.0, 1.0, 9);
  EXPECT_FALSE(shortRecord.recordEnded()); // nothing flowed: no calibration
  shortRecord.flowStep(5.0, 1.0, 1);
  shortRecord.monthChanged(3);
  EXPECT_TRUE(shortRecord.recordEnded());
  EXPECT_FALSE(shortRecord.calibrating());

  // Constant intensity: N = 0, the first month is the calibration stretch, B never changes.
  TssLoading constant(p, stormwater({{75, 100}}), 1.0, 1.0, 0);
  EXPECT_TRUE(constant.calibrating());
  constant.flowStep(5.0, 1.0, 1);
  EXPECT_FALSE(constant.monthChanged(1));
  EXPECT_FALSE(constant.calibrating());
  for (int i = 0; i < 11; ++i) EXPECT_FALSE(constant.monthChanged(1));
  EXPECT_FALSE(constant.recordEnded());
  EXPECT_EQ(constant.maxBuildup_kg_per_acre(), 6.0);
}

TEST(TssWinterSanding, SandsOnlyInASeasonOverTheNewYearAtTheDefaultThenMeasuredConcentration) {
  LoadingParameters p;
  p.method = LoadingMethod::EventMeanConcentration;
  p.emc_mg_per_L = 0.0;
  p.sand_load_tons_per_acre = 0.5;
  p.sand_start_month = 11;
  p.sand_end_month = 3;
  std::vector<ParticleClass> classes = stormwater({{75, 100}});
  classes.push_back({400, 70, 2.65, 0.0, true});
  classes.push_back({1000, 30, 2.65, 0.0, true});
  const double ai = 4.0;
  TssLoading loading(p, classes, ai, 8.0, 24);
  const double sand_kg = ai * 0.5 * 908.0;
  const double defaultCs = sand_kg / (ai * 2569809.8); // P_w = 25 in while calibrating
  constexpr double kRoundedConstant = 1e-6;            // 2569809.8 is 25 x 102792.4 rounded
  EXPECT_NEAR(loading.sandingConcentration_mg_per_L(), defaultCs * 1e6, defaultCs * 1e6 * kRoundedConstant);

  for (int month = 1; month <= 12; ++month) {
    const auto m = loading.flowStep(10.0, 0.9, month);
    const bool season = month >= 11 || month <= 3;
    const double expected = season ? defaultCs * 10.0 * 0.9 * 70.0 * 3.0 : 0.0;
    EXPECT_NEAR(m[1], expected, expected * kRoundedConstant) << month;
    EXPECT_EQ(m[0], 0.0) << month;
  }

  // Rain of the sanding months over the 24-month stretch: 9 in, 4.5 in per year; June does not count.
  loading.addRain(4.0, 12);
  loading.addRain(5.0, 2);
  loading.addRain(7.0, 6);
  for (int i = 0; i < 24; ++i) loading.monthChanged(1);
  loading.restartAfterCalibration();
  loading.addRain(50.0, 1); // after the stretch: not measured
  EXPECT_NEAR(loading.winterPrecipitation_in(), 4.5, 1e-12);
  // One season's sand over one season's rain.
  const double measuredCs = sand_kg / (4.5 * ai * 102792.4);
  EXPECT_NEAR(loading.sandingConcentration_mg_per_L(), measuredCs * 1e6, 1e-9);
  EXPECT_NEAR(loading.flowStep(10.0, 1.0, 1)[2], measuredCs * 10.0 * 30.0 * 3.0, 1e-12);
}

// A site without impervious area gets no sand (S = 0): the concentration is 0, not 0/0.
TEST(TssWinterSanding, PutsNoSandOnASiteWithoutImperviousArea) {
  LoadingParameters p;
  p.method = LoadingMethod::EventMeanConcentration;
  p.emc_mg_per_L = 100.0;
  p.sand_load_tons_per_acre = 0.5;
  p.sand_start_month = 11;
  p.sand_end_month = 3;
  std::vector<ParticleClass> classes = stormwater({{75, 100}});
  classes.push_back({400, 100, 2.65, 0.0, true});
  TssLoading loading(p, classes, 0.0, 3.0, 12);
  EXPECT_EQ(loading.sandingConcentration_mg_per_L(), 0.0);
  const auto m = loading.flowStep(10.0, 1.0, 1);
  EXPECT_EQ(m[1], 0.0);
  EXPECT_NEAR(loading.averageEmc_mg_per_L(), 100.0, 1e-9);
}

// Without impervious area nothing builds up, so nothing washes off, even where the availability of an
// infinite intensity is undefined (B = 0 times an infinite R_i^C).
TEST(TssBuildupWashoff, WashesNothingOffASiteWithoutImperviousArea) {
  LoadingParameters p;
  p.buildup_power_per_day = 0.4;
  p.washoff_exponent_per_mm = 0.2;
  p.availability_a = 0.5;
  p.availability_b = 0.0;
  p.availability_c = 1.0;
  p.availability_size_um = 100.0;
  TssLoading loading(p, stormwater({{50, 40}, {200, 60}}), 0.0, 3.0, 12);
  loading.jumpDry(3.0);
  for (int step = 0; step < 2; ++step) {
    const auto m = loading.flowStep(10.0, 1.0, 5);
    EXPECT_EQ(m[0], 0.0) << step;
    EXPECT_EQ(m[1], 0.0) << step;
  }
  loading.dryStep();
  EXPECT_EQ(loading.currentBuildup_kg(), 0.0);
  EXPECT_EQ(loading.averageEmc_mg_per_L(), 0.0);
}
