/*
 * Checks the oil-sediment line's removal curve, 100 − (0.3226x + 0.0011x²) with x = 100 × step
 * flow / model rate, and its fixed seven-class particle table. flowStep takes the step flow, each
 * model's treated flow and the per-class mass, and each model's ledger splits that mass into tank
 * inflow, by-pass and effluent.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/solids/OilSedimentLine.h"
#include "engine/solids/SettlingVelocity.h"

using namespace sedsim::solids;

namespace {
constexpr double kExactTolerance = 1e-12;
}

TEST(OilSedimentLine, RemovesByTheCurveOfTheStepFlowOverTheModelsRate) {
  // x = 100 x 9/18 = 50: 100 - (0.3226 x 50 + 0.0011 x 2500) = 81.12 %.
  EXPECT_NEAR(OilSedimentLine::removalPercent(9.0, 18.0), 81.12, 1e-9);
  EXPECT_NEAR(OilSedimentLine::removalPercent(0.0, 18.0), 100.0, 1e-9);
  // Here x ≈ 555.6, so the curve is far below zero and the result is clamped.
  EXPECT_EQ(OilSedimentLine::removalPercent(100.0, 18.0), 0.0); // never negative

  // q = 30 L/s: model 1 (18 L/s) treats 18 and removes by x = 100 x 30/18, using the step flow.
  OilSedimentLine line;
  const double mass[] = {0.1, 0.2};
  std::vector<double> qt;
  // Each model treats the step flow up to its own rate, in the order of kTreatmentRates_L_per_s.
  for (double r : OilSedimentLine::kTreatmentRates_L_per_s) qt.push_back(std::min(30.0, r));
  line.flowStep(30.0, qt, mass);
  const double x = 100.0 * 30.0 / 18.0;
  const double removal = 100.0 - (0.3226 * x + 0.0011 * x * x); // 15.67 %
  const ModelTotals& first = line.ledger(0).totals();
  EXPECT_NEAR(first.tank_inflow_mass_kg, 0.3 * 18.0 / 30.0, kExactTolerance);
  EXPECT_NEAR(first.bypassed_mass_kg, 0.3 * 12.0 / 30.0, kExactTolerance);
  EXPECT_NEAR(first.effluent_mass_kg, 0.3 * 0.6 * (1.0 - removal / 100.0), kExactTolerance);
  // By-passed mass leaves untreated, so overall removal is the tank's removal scaled by the 18/30
  // = 0.6 share sent to the tank.
  EXPECT_NEAR(first.overallRemovalPercent(), 0.6 * removal, 1e-9);
  // Model 2 (40 L/s) takes the whole flow: x = 75.
  EXPECT_NEAR(line.ledger(1).totals().tankRemovalPercent(), 100.0 - (0.3226 * 75.0 + 0.0011 * 5625.0), 1e-9);
}

TEST(OilSedimentLine, CarriesItsOwnSevenClassParticleTable) {
  const auto classes = OilSedimentLine::particleClasses();
  ASSERT_EQ(classes.size(), 7u);
  const double diameters[] = {1, 53, 75, 88, 106, 125, 150};
  const double percents[] = {0, 3, 15, 25, 40.8, 15, 1.0};
  for (std::size_t k = 0; k < 7; ++k) {
    EXPECT_EQ(classes[k].diameter_um, diameters[k]);
    EXPECT_EQ(classes[k].percent, percents[k]);
    EXPECT_EQ(classes[k].specific_gravity, 2.65);
    // Computed by the same function from the same inputs, so exact equality holds.
    EXPECT_EQ(classes[k].settling_velocity_m_per_s, settlingVelocity_m_per_s(diameters[k], 2.65));
  }
}
