#pragma once
// Settling treatment of every model of the main product line: a completely mixed tank per model and
// particle class, quiescent settling while no flow enters, sediment filling the chamber, clean-outs.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/CacheLineVector.h"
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
// [0, q]; a model without a treated flow (short span) gets none, and a class without a mass gets 0. Models are
// independent of each other within a step. Nothing here throws; a zero volume or depth gives undefined rates, as the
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
  std::span<const ModelLedger> ledgers() const { return ledgers_; }
  // Current settling depth H (m), chamber volume V (m3), and whether the chamber is full (H <= Hmin).
  double settlingDepth_m(std::size_t model) const { return depth_m_[model]; }
  double chamberVolume_m3(std::size_t model) const { return volume_m3_[model]; }
  bool chamberFull(std::size_t model) const { return depth_m_[model] <= models_[model].full_depth_m; }
  // Tank concentration of a class (kg/m3).
  double concentration_kg_per_m3(std::size_t model, std::size_t particle_class) const;

private:
  // The tanks are kept by quantity, not by model: a per-class quantity of model m and class k is at
  // [k x stride_ + m], the rows padded to whole 4s of models (VectorLanes.h). A step works on a vector of models
  // at once, class by class, so the models' independent sums and updates run side by side in vectors
  // while each model's arithmetic stays what it is alone (its sums over the classes in class order).
  std::size_t at(std::size_t model, std::size_t particle_class) const { return particle_class * stride_ + model; }
  void resetTank(std::size_t model);
  void stillSteps(std::size_t model, int64_t steps);
  // Completely mixed step of the models marked in mixedMask_; fills effluent_kg_ of those.
  void mixedSteps(double q_L_per_s, std::span<const double> class_mass_kg);

  std::vector<ModelGeometry> models_;
  std::size_t stride_ = 0; // models rounded up to whole 4s: per-model rows are this long
  std::vector<ParticleClass> classes_;
  // Sediment depth laid down per step per unit of tank concentration, v dt / (SG x 250 + 750)
  // (m per kg/m3), per class.
  std::vector<double> sedimentPerConcentration_m_;
  std::vector<double> velocity_m_per_s_; // v per class (m/s)
  std::vector<double> stepFall_m_;       // v dt per class (m)
  double largestStepFall_m_ = 0.0;       // the largest v dt (m)
  int maintenanceMonths_;
  int monthCounter_ = 0;
  CacheLineVector<ModelLedger> ledgers_;

  // Per model (padded to stride_).
  CacheLineVector<double> settlingArea_m2_; // of the model's geometry, for the sediment's volume
  CacheLineVector<double> depth_m_;         // H
  CacheLineVector<double> volume_m3_;       // V
  CacheLineVector<char> still_;       // no flow in the last step
  // Settling share of the decay, e^(-v dt / H), is kept for the depth settlingFactorsDepth_m_. The
  // floor rises by a hair each mixed step, so the factors follow H by a short series instead of a
  // new exponential per class and step (see the mixed step).
  CacheLineVector<double> settlingFactorsDepth_m_;
  CacheLineVector<std::int64_t> seriesUpdates_; // series updates since the factors were last computed outright
  // Per model and class, at at(m, k).
  CacheLineVector<double> concentration_; // c (kg/m3)
  CacheLineVector<double> settlingDepth_; // z while still (m)
  CacheLineVector<double> settlingDecay_; // e^(-v dt / H)
  // Scratch of one step.
  CacheLineVector<std::int64_t> mixedMask_;     // per model (and padding): -1 where it takes a mixed step, else 0
  CacheLineVector<double> treatedFlow_;         // per model: Q_t (L/s)
  CacheLineVector<double> effluent_kg_;         // per model
  CacheLineVector<double> inflow_kg_, bypassed_kg_; // per model: the step's mass into the tank and by-passed
  CacheLineVector<double> inflowConcentration_; // per class: c_in (kg/m3)
};

} // namespace sedsim::solids
