#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/solids/OilSedimentLine.h"
#include "engine/solids/SettlingTankBank.h"
#include "engine/solids/SettlingVelocity.h"

using namespace sedsim::solids;

namespace {
constexpr double kPercentTolerance = 1.5;  // points of removal
constexpr double kBalanceTolerance = 1e-9; // relative
constexpr double kExactTolerance = 1e-12;
constexpr int kStepsPerDay = 288;

// The main line's twelve models (rates L/s, settling areas m2, full depths m, settling depths m,
// chamber volumes L), catalogue order.
std::vector<ModelGeometry> mainLine() {
  const double rate[] = {8, 18, 18, 18, 30, 30, 50, 50, 70, 100, 100, 140};
  const double area[] = {1.167, 2.627, 2.627, 2.627, 4.670, 4.670, 7.297, 7.297, 10.507, 14.594, 14.594, 21.014};
  const double hmin[] = {0.41, 0.71, 0.71, 0.71, 1.42, 1.42, 1.42, 1.42, 1.42, 1.42, 1.42, 1.42};
  const double h0[] = {1.52, 1.57, 1.87, 2.79, 2.79, 3.70, 3.40, 4.01, 3.70, 3.40, 4.01, 3.70};
  const double v0[] = {1364, 3410, 4546, 6819, 9092, 13638, 18184, 22730, 27277, 40915, 45461, 63645};
  std::vector<ModelGeometry> models;
  for (int i = 0; i < 12; ++i) models.push_back({rate[i], area[i], h0[i], hmin[i], v0[i]});
  return models;
}

std::vector<ParticleClass> oneClass(double diameter_um) {
  std::vector<ParticleClass> classes{{diameter_um, 100.0, 2.65, 0.0, false}};
  computeSettlingVelocities(classes, false);
  return classes;
}

std::vector<double> treatedFlows(double q, const std::vector<ModelGeometry>& models, double splitter = 1e30) {
  std::vector<double> qt;
  for (const ModelGeometry& m : models) qt.push_back(std::min({q, m.treatment_rate_L_per_s, splitter}));
  return qt;
}
} // namespace

TEST(SettlingTankBank, ReachesTheSteadyStateOfACompletelyMixedTankInEveryModel) {
  const auto models = mainLine();
  const auto classes = oneClass(50.0);
  const double v = classes[0].settling_velocity_m_per_s;
  SettlingTankBank bank(models, classes, 0); // clean-out at every change of month
  const double q = 5.0;                      // below every model's rate
  const double mass[] = {20e-6 * q * 300.0}; // 20 mg/L: 0.03 kg per step
  const auto qt = treatedFlows(q, models);
  for (int month = 0; month < 3; ++month) {
    for (int s = 0; s < 30 * kStepsPerDay; ++s) bank.flowStep(q, qt, mass);
    bank.monthChanged(1);
  }
  for (std::size_t i = 0; i < models.size(); ++i) {
    const double settling = v / models[i].settling_depth_m;
    const double flushing = q / models[i].chamber_volume_L;
    const double steady = 100.0 * settling / (settling + flushing);
    const ModelTotals& t = bank.ledger(i).totals();
    EXPECT_NEAR(t.tankRemovalPercent(), steady, kPercentTolerance) << "model " << i + 1;
    EXPECT_NEAR(t.overallRemovalPercent(), t.tankRemovalPercent(), 1e-9) << "nothing by-passes";
    EXPECT_EQ(bank.settlingDepth_m(i), models[i].settling_depth_m) << "cleaned out at the month change";
  }
  // The spread is real: the smallest model removes far less than the largest.
  EXPECT_LT(bank.ledger(0).totals().tankRemovalPercent() + 40.0, bank.ledger(11).totals().tankRemovalPercent());
}

TEST(SettlingTankBank, MixesTwoHandCheckedStepsTheSecondWithTheDepthTheFirstLeft) {
  const ModelGeometry g{18, 2.627, 1.57, 0.71, 3410};
  std::vector<ParticleClass> classes{{40, 60, 2.65, 0, false}, {150, 40, 2.4, 0, false}};
  computeSettlingVelocities(classes, false);
  SettlingTankBank bank({g}, classes, 12);
  const double q = 25.0, qt = 18.0; // 7 L/s by-pass
  const double mass[] = {0.3, 0.2};
  const double flows[] = {qt};

  double h = g.settling_depth_m, v = g.chamber_volume_L / 1000.0;
  double c[2] = {0.0, 0.0};
  double effluent = 0.0;
  for (int step = 0; step < 2; ++step) {
    const double f = qt / (v * 1000.0);
    double settled = 0.0;
    for (int k = 0; k < 2; ++k) {
      const double vk = classes[k].settling_velocity_m_per_s;
      const double kk = vk / h + f;
      const double cin = mass[k] * qt / q * 1000.0 / (qt * 300.0);
      c[k] = c[k] * std::exp(-300.0 * kk) + cin * f / kk * (1.0 - std::exp(-300.0 * kk));
      effluent += qt * 300.0 * c[k] * 0.001;
      settled +=
          vk * g.settling_area_m2 * c[k] * 300.0 / ((classes[k].specific_gravity * 250.0 + 750.0) * g.settling_area_m2);
    }
    h -= settled;
    v -= settled * g.settling_area_m2;
    bank.flowStep(q, flows, mass);
    EXPECT_NEAR(bank.concentration_kg_per_m3(0, 0), c[0], c[0] * 1e-12) << "step " << step + 1;
    EXPECT_NEAR(bank.concentration_kg_per_m3(0, 1), c[1], c[1] * 1e-12) << "step " << step + 1;
    EXPECT_NEAR(bank.settlingDepth_m(0), h, 1e-15) << "step " << step + 1;
  }
  ASSERT_LT(h, g.settling_depth_m);
  const ModelTotals& t = bank.ledger(0).totals();
  EXPECT_NEAR(t.effluent_mass_kg, effluent, effluent * 1e-12);
  EXPECT_NEAR(t.removed_mass_kg, 2.0 * 0.5 * qt / q - effluent, 1e-12);
  EXPECT_NEAR(bank.chamberVolume_m3(0), v, 1e-15);
}

TEST(SettlingTankBank, SettlesAStillTankOutOfTheDepthAboveEachClass) {
  const std::vector<ModelGeometry> models{{8, 1.167, 1.52, 0.41, 1364}};
  const auto classes = oneClass(30.0);
  const double v = classes[0].settling_velocity_m_per_s;
  SettlingTankBank one(models, classes, 12), stepwise(models, classes, 12);
  const double mass[] = {0.05};
  const double qt[] = {4.0};
  one.flowStep(4.0, qt, mass);
  stepwise.flowStep(4.0, qt, mass);
  const double c0 = one.concentration_kg_per_m3(0, 0);
  const double h = one.settlingDepth_m(0);
  const double volume = one.chamberVolume_m3(0);
  ASSERT_GT(c0, 0.0);

  stepwise.idleSteps(1);
  EXPECT_NEAR(stepwise.concentration_kg_per_m3(0, 0), c0 * (1.0 - v * 300.0 / h), c0 * kExactTolerance);
  stepwise.idleSteps(1);
  stepwise.idleSteps(1);
  one.idleSteps(3); // a jumped stretch equals the same number of single steps
  EXPECT_NEAR(one.concentration_kg_per_m3(0, 0), stepwise.concentration_kg_per_m3(0, 0), c0 * kExactTolerance);
  EXPECT_NEAR(one.concentration_kg_per_m3(0, 0), c0 * (1.0 - 3.0 * v * 300.0 / h), c0 * kExactTolerance);
  // Still steps remove nothing from the books and no effluent leaves.
  EXPECT_EQ(one.ledger(0).totals().effluent_mass_kg, stepwise.ledger(0).totals().effluent_mass_kg);
  // The floor is raised by the mixing steps' settling only: a still tank's settling lowers the water
  // column above each class, not the settling depth H nor the chamber volume.
  EXPECT_EQ(one.settlingDepth_m(0), h);
  EXPECT_EQ(stepwise.settlingDepth_m(0), h);
  EXPECT_EQ(one.chamberVolume_m3(0), volume);

  one.idleSteps(100000); // everything has reached the floor; never negative
  EXPECT_EQ(one.concentration_kg_per_m3(0, 0), 0.0);
  // A zero treated flow in a step with flow is a still step too, and all its mass by-passes.
  const double none[] = {0.0};
  stepwise.flowStep(4.0, none, mass);
  EXPECT_NEAR(stepwise.ledger(0).totals().bypassed_mass_kg, 0.05, kExactTolerance);
}

TEST(SettlingTankBank, FullChamberPassesAllInflowUntilTheCleanOut) {
  // A shallow sediment allowance fills after a few heavy steps.
  const std::vector<ModelGeometry> models{{8, 1.0, 0.5, 0.49, 500}};
  const auto classes = oneClass(200.0);
  SettlingTankBank bank(models, classes, 2);
  const double mass[] = {3.0};
  const double qt[] = {6.0};
  int steps = 0;
  while (!bank.chamberFull(0) && steps < 10000) {
    bank.flowStep(6.0, qt, mass);
    ++steps;
  }
  ASSERT_TRUE(bank.chamberFull(0));
  EXPECT_LT(bank.chamberVolume_m3(0), 0.5);

  const ModelTotals before = bank.ledger(0).totals();
  for (int s = 0; s < 10; ++s) bank.flowStep(6.0, qt, mass);
  const ModelTotals full = bank.ledger(0).totals() - before;
  EXPECT_NEAR(full.effluent_mass_kg, 30.0, kExactTolerance);
  EXPECT_NEAR(full.removed_mass_kg, 0.0, kExactTolerance);

  bank.monthChanged(1);
  bank.monthChanged(1);
  EXPECT_TRUE(bank.chamberFull(0)); // a 2-month cycle: the first clean-out comes at the third change
  bank.monthChanged(1);
  EXPECT_FALSE(bank.chamberFull(0));
  EXPECT_EQ(bank.chamberVolume_m3(0), 0.5);
  const ModelTotals cleaned = bank.ledger(0).totals();
  bank.flowStep(6.0, qt, mass);
  EXPECT_GT((bank.ledger(0).totals() - cleaned).removed_mass_kg, 1.0);
}

TEST(SettlingTankBank, CleansOutOneMonthLaterTheFirstTimeThenEveryCycle) {
  struct Case {
    int maintenanceMonths;
    std::vector<int> cleanedAtChange; // 1-based changes of month
  };
  const Case cases[] = {{0, {1, 2, 3, 4, 5, 6, 7}}, {1, {2, 3, 4, 5, 6, 7}}, {3, {4, 7}}};
  const std::vector<ModelGeometry> models{{8, 1.167, 1.52, 0.41, 1364}};
  for (const Case& c : cases) {
    SettlingTankBank bank(models, oneClass(100.0), c.maintenanceMonths);
    const double mass[] = {0.2};
    const double qt[] = {5.0};
    std::vector<int> cleaned;
    for (int change = 1; change <= 7; ++change) {
      bank.flowStep(5.0, qt, mass);
      bank.monthChanged(1);
      if (bank.settlingDepth_m(0) == 1.52) cleaned.push_back(change);
    }
    EXPECT_EQ(cleaned, c.cleanedAtChange) << "cycle " << c.maintenanceMonths;
  }
  // Months skipped by a gap in the record count all at once.
  SettlingTankBank bank(models, oneClass(100.0), 3);
  const double mass[] = {0.2};
  const double qt[] = {5.0};
  bank.flowStep(5.0, qt, mass);
  bank.monthChanged(4);
  EXPECT_EQ(bank.settlingDepth_m(0), 1.52);
}

TEST(SettlingTankBank, SplitsTheRemovedMassOverTheReferenceRatesByTheTreatedFlow) {
  const std::vector<ModelGeometry> models{{8, 1.167, 1.52, 0.41, 1364}};
  SettlingTankBank bank(models, oneClass(60.0), 12);
  const double mass[] = {0.4};
  const double qt[] = {8.0};
  bank.flowStep(20.0, qt, mass); // 12 L/s by-passes
  const ModelLedger& l = bank.ledger(0);
  const double removed = l.totals().removed_mass_kg;
  ASSERT_GT(removed, 0.0);
  EXPECT_NEAR(l.totals().tank_inflow_mass_kg, 0.4 * 8.0 / 20.0, kExactTolerance);
  EXPECT_NEAR(l.totals().bypassed_mass_kg, 0.4 * 12.0 / 20.0, kExactTolerance);
  EXPECT_NEAR(l.removedByRate().upTo(0), removed * 1.0 / 8.0, kExactTolerance); // Q = 1 L/s
  EXPECT_NEAR(l.removedByRate().upTo(1), removed * 4.0 / 8.0, kExactTolerance); // Q = 4 L/s
  EXPECT_NEAR(l.removedByRate().above(1), removed * 4.0 / 8.0, kExactTolerance);
  EXPECT_NEAR(l.removedByRate().upTo(2), removed, kExactTolerance); // Q = 9 L/s >= Q_t
  EXPECT_NEAR(l.removedByRate().above(29), 0.0, kExactTolerance);
}

// Every path of both lines over a varied record: flows above and below the rates, a splitter, steps with
// mass but no flow, still steps, a chamber that fills, clean-outs, and year-end differencing. The books of
// every model are held against a tally the test keeps itself, per model and class, from what it fed and
// from the tank concentrations it reads after each step: the mass into the tank (m x Q_t/q), the by-passed
// mass (the rest, and all of a step without flow), the effluent (Q_t dt c of a mixing tank, the whole
// inflow of a full chamber, nothing while still) and the sediment depth (v dt c / (SG x 250 + 750) per
// mixing step, none while still, back to H0 at each clean-out).
TEST(SolidsMassBalance, HoldsPerModelInBothLinesAndForEachYear) {
  auto models = mainLine();
  models.push_back({8, 1.0, 0.5, 0.49, 500}); // fills quickly
  std::vector<ParticleClass> classes{{10, 20, 2.65, 0, false}, {80, 50, 2.65, 0, false}, {500, 30, 2.65, 0, true}};
  computeSettlingVelocities(classes, true);
  constexpr int kMaintenanceMonths = 2;
  SettlingTankBank bank(models, classes, kMaintenanceMonths);
  OilSedimentLine oil;
  std::vector<double> oilRates(OilSedimentLine::kTreatmentRates_L_per_s.begin(),
                               OilSedimentLine::kTreatmentRates_L_per_s.end());

  // The test's own tally, per model (and class where the tank keeps classes apart).
  const std::size_t nModels = models.size(), nClasses = classes.size();
  struct Tally {
    std::vector<double> inflow, effluent; // per class, kg
    double bypassed = 0.0;                // kg
    double depth_m = 0.0;                 // H by the sediment laid down since the last clean-out
  };
  std::vector<Tally> tally(nModels);
  for (std::size_t i = 0; i < nModels; ++i) {
    tally[i].inflow.assign(nClasses, 0.0);
    tally[i].effluent.assign(nClasses, 0.0);
    tally[i].depth_m = models[i].settling_depth_m;
  }
  int monthCount = 0; // the clean-out counter, kept here as the cycle reads
  int mixedSteps = 0, fullSteps = 0, idleStretches = 0;

  std::mt19937 random(20261212);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double fed = 0.0;
  std::vector<ModelTotals> yearEnd(models.size());
  for (int step = 0; step < 60000; ++step) {
    const double u = unit(random);
    const double q = u < 0.3 ? 0.0 : 400.0 * std::pow(unit(random), 3.0);
    std::vector<double> mass{0.5 * unit(random), unit(random), u < 0.05 ? 2.0 : 0.0};
    if (q == 0.0 && u > 0.1) {
      // A still stretch settles the water column but lays down no depth and lets nothing out.
      std::vector<double> depth(nModels), volume(nModels);
      for (std::size_t i = 0; i < nModels; ++i) {
        depth[i] = bank.settlingDepth_m(i);
        volume[i] = bank.chamberVolume_m3(i);
      }
      bank.idleSteps(1 + step % 7);
      ++idleStretches;
      for (std::size_t i = 0; i < nModels; ++i) {
        ASSERT_EQ(bank.settlingDepth_m(i), depth[i]) << "model " << i + 1 << ", idle steps at " << step;
        ASSERT_EQ(bank.chamberVolume_m3(i), volume[i]) << "model " << i + 1 << ", idle steps at " << step;
      }
      continue;
    }
    std::vector<double> qt;
    for (const auto& m : models) qt.push_back(std::min({q, m.treatment_rate_L_per_s, 60.0}));
    std::vector<double> oilQt;
    for (double r : oilRates) oilQt.push_back(std::min(q, r));
    std::vector<char> fullBefore(nModels);
    for (std::size_t i = 0; i < nModels; ++i) fullBefore[i] = bank.chamberFull(i);
    bank.flowStep(q, qt, mass);
    oil.flowStep(q, oilQt, mass);
    fed += mass[0] + mass[1] + mass[2];
    for (std::size_t i = 0; i < nModels; ++i) {
      Tally& t = tally[i];
      if (!(q > 0.0) || !(qt[i] > 0.0)) { // no flow to the tank: all of the step's mass by-passes
        t.bypassed += mass[0] + mass[1] + mass[2];
        continue;
      }
      const bool full = fullBefore[i] != 0;
      (full ? fullSteps : mixedSteps)++;
      for (std::size_t k = 0; k < nClasses; ++k) {
        const double in = mass[k] * qt[i] / q;
        t.inflow[k] += in;
        t.bypassed += mass[k] * (q - qt[i]) / q;
        const double c = bank.concentration_kg_per_m3(i, k);
        t.effluent[k] += full ? in : qt[i] * 300.0 / 1000.0 * c;
        if (!full)
          t.depth_m -= classes[k].settling_velocity_m_per_s * 300.0 * c / (classes[k].specific_gravity * 250.0 + 750.0);
      }
    }
    if (step % 8640 == 0) {
      bank.monthChanged(1);
      if (++monthCount > kMaintenanceMonths) {
        monthCount = 1;
        for (std::size_t i = 0; i < nModels; ++i) tally[i].depth_m = models[i].settling_depth_m;
      }
    }
    if (step == 30000)
      for (std::size_t i = 0; i < models.size(); ++i) yearEnd[i] = bank.ledger(i).totals();
  }
  ASSERT_GT(mixedSteps, 0);
  ASSERT_GT(fullSteps, 0);
  ASSERT_GT(idleStretches, 0);
  for (std::size_t i = 0; i < models.size(); ++i) {
    const ModelTotals& t = bank.ledger(i).totals();
    EXPECT_NEAR(t.total_mass_kg, fed, fed * kBalanceTolerance) << "model " << i + 1;
    EXPECT_LT(t.massBalanceError(), kBalanceTolerance) << "model " << i + 1;
    EXPECT_LT((t - yearEnd[i]).massBalanceError(), kBalanceTolerance) << "model " << i + 1 << ", second year";
    EXPECT_GT(t.bypassed_mass_kg, 0.0);

    const Tally& own = tally[i];
    double inflow = 0.0, effluent = 0.0;
    for (std::size_t k = 0; k < nClasses; ++k) {
      inflow += own.inflow[k];
      effluent += own.effluent[k];
      // Per class: what a tank lets out of a class never exceeds what it took in of it.
      EXPECT_LE(own.effluent[k], own.inflow[k] * (1.0 + kBalanceTolerance)) << "model " << i + 1 << ", class " << k;
    }
    EXPECT_NEAR(t.tank_inflow_mass_kg, inflow, fed * kBalanceTolerance) << "model " << i + 1;
    EXPECT_NEAR(t.bypassed_mass_kg, own.bypassed, fed * kBalanceTolerance) << "model " << i + 1;
    EXPECT_NEAR(t.effluent_mass_kg, effluent, fed * kBalanceTolerance) << "model " << i + 1;
    EXPECT_NEAR(t.removed_mass_kg, inflow - effluent, fed * kBalanceTolerance) << "model " << i + 1;
    EXPECT_NEAR(inflow + own.bypassed, fed, fed * kBalanceTolerance) << "model " << i + 1;
    EXPECT_NEAR(bank.settlingDepth_m(i), own.depth_m, 1e-9) << "model " << i + 1;
    EXPECT_NEAR(bank.chamberVolume_m3(i),
                models[i].chamber_volume_L / 1000.0 -
                    (models[i].settling_depth_m - own.depth_m) * models[i].settling_area_m2,
                1e-9)
        << "model " << i + 1;
  }
  for (std::size_t i = 0; i < oil.modelCount(); ++i) {
    const ModelTotals& t = oil.ledger(i).totals();
    EXPECT_NEAR(t.total_mass_kg, fed, fed * kBalanceTolerance) << "oil model " << i + 1;
    EXPECT_LT(t.massBalanceError(), kBalanceTolerance) << "oil model " << i + 1;
  }
  // A deliberately broken ledger is caught.
  ModelTotals broken = bank.ledger(0).totals();
  broken.bypassed_mass_kg *= 0.99;
  EXPECT_GT(broken.massBalanceError(), kBalanceTolerance);
}
