#pragma once
// Settling treatment of every model of the main product line: a completely mixed tank per model and
// particle class, quiescent settling while no flow enters, sediment filling the chamber, clean-outs.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/EngineConstants.h"
#include "engine/solids/ModelGeometry.h"
#include "engine/solids/ModelLedger.h"
#include "engine/solids/ParticleClass.h"

namespace sedsim::solids {

// One object per run. Models are kept in catalogue order; results pair with the catalogue by position.
//
// Per 5-minute step the driver calls either
//   flowStep(q, treated flows, class masses)  the step's flow after upstream storage q (L/s), each
//       model's treated flow Q_t = min(q, Qmax, splitter) (L/s, one per model), and the step's mass per
//       class from TssLoading (kg, one per class, same order as the classes given here);
//   idleSteps(n)  n steps (>= 1) in which no flow reaches any model (dry steps and jumped stretches).
// At every change of calendar month: monthChanged(months elapsed) (the clean-out counter is owned
// here). At the start of a pass and after the calibration restart: startPass().
//
// A step's mass with q <= 0 (none can be carried) is booked as by-passed. A treated flow is clamped to
// [0, q]; a model without a treated flow (short span) gets none, and a class without a mass gets 0. Models are independent of
// each other within a step. Nothing here throws; a zero volume or depth gives undefined rates, as the
// inputs are not limited.
class SettlingTankBank {
public:
  static constexpr double kStepSeconds = sedsim::kStepSeconds; // s

  // models: geometry per model; classes: all particle classes with their settling velocities (m/s)
  // and specific gravities; maintenance_months: the clean-out cycle (0 = every change of month).
  SettlingTankBank(std::vector<ModelGeometry> models, std::vector<ParticleClass> classes, int maintenance_months);

  void startPass();
  // Whether the ledgers split the removed mass over the reference rates (ModelLedger::setSplitByRate).
  void keepRemovalByRate(bool keep) {
    for (ModelLedger& l : ledgers_) l.setSplitByRate(keep);
  }
  void flowStep(double q_L_per_s, std::span<const double> treated_flow_L_per_s, std::span<const double> class_mass_kg);
  void idleSteps(int64_t steps);
  // Advances the clean-out counter by months_elapsed (>= 1); when it exceeds the maintenance cycle,
  // every model is cleaned out and the counter becomes 1.
  void monthChanged(int months_elapsed);
  // Returns every model's depth and volume to H0 and V0 and empties the tanks.
  void cleanOut();

  std::size_t modelCount() const { return models_.size(); }
  const ModelLedger& ledger(std::size_t model) const { return ledgers_[model]; }
  const std::vector<ModelLedger>& ledgers() const { return ledgers_; }
  // Current settling depth H (m), chamber volume V (m3), and whether the chamber is full (H <= Hmin).
  double settlingDepth_m(std::size_t model) const { return tanks_[model].depth_m; }
  double chamberVolume_m3(std::size_t model) const { return tanks_[model].volume_m3; }
  bool chamberFull(std::size_t model) const { return tanks_[model].depth_m <= models_[model].full_depth_m; }
  // Tank concentration of a class (kg/m3).
  double concentration_kg_per_m3(std::size_t model, std::size_t particle_class) const;

private:
  struct Tank {
    double depth_m = 0.0;                 // H
    double volume_m3 = 0.0;               // V
    bool still = false;                   // no flow in the last step
    std::vector<double> concentration;    // c per class (kg/m3)
    std::vector<double> settlingDepth_m;  // z per class while still (m)
    // Step factors of the last mixed step, reused while Q_t, H and V are unchanged (steady base
    // flow): c = c x decay + c_in x gain per class.
    double factorsFlow_L_per_s = -1.0;
    double factorsDepth_m = -1.0;
    double factorsVolume_m3 = -1.0;
    std::vector<double> decay;
    std::vector<double> gain;
    // Settling share of the decay, e^(-v dt / H) per class, kept for the depth settlingFactorsDepth_m.
    // The floor rises by a hair each mixed step, so the factors follow H by a short series instead of a
    // new exponential per class and step (see followDepth).
    std::vector<double> settlingDecay;
    double settlingFactorsDepth_m = -1.0;
    int seriesUpdates = 0; // series updates since the factors were last computed outright
  };
  void resetTank(std::size_t model);
  // Brings the tank's settling factors to its current depth.
  void followDepth(Tank& tank) const;
  void stillSteps(Tank& tank, int64_t steps);
  // Completely mixed step of one model; returns the effluent mass (kg).
  double mixedStep(std::size_t model, double q_L_per_s, double treated_flow_L_per_s,
                   std::span<const double> class_mass_kg);

  std::vector<ModelGeometry> models_;
  std::vector<ParticleClass> classes_;
  // Sediment depth laid down per step per unit of tank concentration, v dt / (SG x 250 + 750)
  // (m per kg/m3), per class.
  std::vector<double> sedimentPerConcentration_m_;
  std::vector<double> velocity_m_per_s_; // v per class (m/s)
  std::vector<double> stepFall_m_;       // v dt per class (m)
  double largestStepFall_m_ = 0.0;       // the largest v dt (m)
  int maintenanceMonths_;
  int monthCounter_ = 0;
  std::vector<Tank> tanks_;
  std::vector<ModelLedger> ledgers_;
};

} // namespace sedsim::solids
