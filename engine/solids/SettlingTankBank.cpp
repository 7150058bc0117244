#include "engine/solids/SettlingTankBank.h"

#include <algorithm>
#include <cmath>

namespace sedsim::solids {

namespace {
constexpr double kLitresPerCubicMetre = 1000.0; // L/m3
// Bulk density of settled sediment: SG x 250 + 750 kg/m3.
constexpr double kSedimentDensityPerSg = 250.0;    // kg/m3 per unit of specific gravity
constexpr double kSedimentDensityBase = 750.0;     // kg/m3
// Settling factors follow a rising floor by e^(-a) = 1 - a(1 - a/2(1 - a/3(1 - a/4))) for a change of
// exponent a up to this bound (the series' error, a^5/120, stays below 1e-17 relative) ...
constexpr double kSeriesExponentLimit = 1e-3;
// ... and are computed outright again after this many updates, so rounding cannot build up.
constexpr int kMaxSeriesUpdates = 64;
} // namespace

SettlingTankBank::SettlingTankBank(std::vector<ModelGeometry> models, std::vector<ParticleClass> classes,
                                   int maintenance_months)
    : models_(std::move(models)), classes_(std::move(classes)), maintenanceMonths_(maintenance_months) {
  sedimentPerConcentration_m_.reserve(classes_.size());
  for (const ParticleClass& c : classes_) {
    const double density_kg_per_m3 = c.specific_gravity * kSedimentDensityPerSg + kSedimentDensityBase;
    sedimentPerConcentration_m_.push_back(c.settling_velocity_m_per_s * kStepSeconds / density_kg_per_m3);
    velocity_m_per_s_.push_back(c.settling_velocity_m_per_s);
    stepFall_m_.push_back(c.settling_velocity_m_per_s * kStepSeconds);
    largestStepFall_m_ = std::max(largestStepFall_m_, c.settling_velocity_m_per_s * kStepSeconds);
  }
  tanks_.resize(models_.size());
  ledgers_.resize(models_.size());
  startPass();
}

void SettlingTankBank::resetTank(std::size_t model) {
  Tank& t = tanks_[model];
  t.depth_m = models_[model].settling_depth_m;
  t.volume_m3 = models_[model].chamber_volume_L / kLitresPerCubicMetre;
  t.still = false;
  t.concentration.assign(classes_.size(), 0.0);
  t.settlingDepth_m.assign(classes_.size(), 0.0);
  t.decay.assign(classes_.size(), 0.0);
  t.gain.assign(classes_.size(), 0.0);
  t.settlingDecay.assign(classes_.size(), 0.0);
  t.factorsFlow_L_per_s = -1.0;
  t.settlingFactorsDepth_m = -1.0;
  t.seriesUpdates = 0;
}

void SettlingTankBank::startPass() {
  monthCounter_ = 0;
  for (std::size_t i = 0; i < models_.size(); ++i) {
    resetTank(i);
    ledgers_[i].reset();
  }
}

void SettlingTankBank::cleanOut() {
  for (std::size_t i = 0; i < models_.size(); ++i) resetTank(i);
}

void SettlingTankBank::monthChanged(int months_elapsed) {
  monthCounter_ += months_elapsed;
  if (monthCounter_ > maintenanceMonths_) {
    cleanOut();
    monthCounter_ = 1;
  }
}

double SettlingTankBank::concentration_kg_per_m3(std::size_t model, std::size_t particle_class) const {
  return tanks_[model].concentration[particle_class];
}

// Quiescent settling: each class settles out of the water depth z still above it, z falling by v dt per
// step and c by the factor (1 - v dt / z). Over n steps the factors telescope to (z - n v dt) / z.
void SettlingTankBank::stillSteps(Tank& tank, int64_t steps) {
  if (!tank.still) {
    tank.still = true;
    std::fill(tank.settlingDepth_m.begin(), tank.settlingDepth_m.end(), tank.depth_m);
  }
  for (std::size_t k = 0; k < classes_.size(); ++k) {
    double& c = tank.concentration[k];
    double& z = tank.settlingDepth_m[k];
    const double fall_m = classes_[k].settling_velocity_m_per_s * kStepSeconds * static_cast<double>(steps);
    if (c != 0.0) c = z > 0.0 ? c * std::max(0.0, 1.0 - fall_m / z) : 0.0;
    z = std::max(0.0, z - fall_m);
  }
}

void SettlingTankBank::idleSteps(int64_t steps) {
  if (steps <= 0) return;
  for (Tank& tank : tanks_) stillSteps(tank, steps);
}

void SettlingTankBank::followDepth(Tank& tank) const {
  const double depth_m = tank.depth_m;
  if (depth_m == tank.settlingFactorsDepth_m) return;
  // e^(-v dt/H') = e^(-v dt/H) e^(-a) with a = v dt (1/H' - 1/H). The largest a is the fastest class's
  // (rounding keeps the order of the products), so it alone decides whether the series holds.
  const double shift_per_m = 1.0 / depth_m - 1.0 / tank.settlingFactorsDepth_m;
  const bool outright = !(tank.settlingFactorsDepth_m > 0.0) || tank.seriesUpdates >= kMaxSeriesUpdates ||
                        !(std::fabs(largestStepFall_m_ * shift_per_m) <= kSeriesExponentLimit);
  const std::size_t n = classes_.size();
  double* __restrict decay = tank.settlingDecay.data();
  if (outright) {
    for (std::size_t k = 0; k < n; ++k) decay[k] = std::exp(-kStepSeconds * (velocity_m_per_s_[k] / depth_m));
    tank.seriesUpdates = 0;
  } else {
    const double* __restrict fall = stepFall_m_.data();
    for (std::size_t k = 0; k < n; ++k) {
      const double a = fall[k] * shift_per_m;
      decay[k] *= 1.0 - a * (1.0 - a / 2.0 * (1.0 - a / 3.0 * (1.0 - a / 4.0)));
    }
    ++tank.seriesUpdates;
  }
  tank.settlingFactorsDepth_m = depth_m;
}

// Completely mixed tank over one step, per class: dc/dt = f (c_in - c) - (v/H) c with f = Q_t/V, solved
// exactly for a constant inflow: c = c0 e^(-K dt) + (c_in f / K)(1 - e^(-K dt)), K = v/H + f, where
// e^(-K dt) = e^(-v dt/H) e^(-f dt): the settling factor per class and one flushing factor per model.
// The effluent is Q_t dt c; the settled sediment v c dt / density per unit area raises the floor.
double SettlingTankBank::mixedStep(std::size_t model, double q_L_per_s, double treated_flow_L_per_s,
                                   std::span<const double> class_mass_kg) {
  Tank& tank = tanks_[model];
  tank.still = false;
  if (treated_flow_L_per_s != tank.factorsFlow_L_per_s || tank.depth_m != tank.factorsDepth_m ||
      tank.volume_m3 != tank.factorsVolume_m3) {
    const double flushing_per_s = treated_flow_L_per_s / (tank.volume_m3 * kLitresPerCubicMetre);
    const double flushingDecay = std::exp(-kStepSeconds * flushing_per_s);
    followDepth(tank);
    // Plain arrays without aliasing: the compiler handles the classes several at a time.
    const std::size_t n = classes_.size();
    const double* __restrict v = velocity_m_per_s_.data();
    const double* __restrict settling = tank.settlingDecay.data();
    double* __restrict decay = tank.decay.data();
    double* __restrict gain = tank.gain.data();
    const double depth_m = tank.depth_m;
    for (std::size_t k = 0; k < n; ++k) {
      const double removal_per_s = v[k] / depth_m + flushing_per_s;
      decay[k] = settling[k] * flushingDecay;
      gain[k] = flushing_per_s / removal_per_s * (1.0 - decay[k]);
    }
    tank.factorsFlow_L_per_s = treated_flow_L_per_s;
    tank.factorsDepth_m = tank.depth_m;
    tank.factorsVolume_m3 = tank.volume_m3;
  }
  const double stepVolume_m3 = treated_flow_L_per_s * kStepSeconds / kLitresPerCubicMetre;
  // Inflow concentration is the same for every model: the treated share m Q_t/q in the volume Q_t dt,
  // that is m / (q dt) (kg/m3).
  const double concentrationPerKg = kLitresPerCubicMetre / (q_L_per_s * kStepSeconds);
  const std::size_t n = classes_.size();
  const std::size_t withMass = std::min(class_mass_kg.size(), n);
  double* __restrict c = tank.concentration.data();
  {
    const double* __restrict decay = tank.decay.data();
    const double* __restrict gain = tank.gain.data();
    const double* __restrict mass = class_mass_kg.data();
    for (std::size_t k = 0; k < withMass; ++k) c[k] = c[k] * decay[k] + mass[k] * concentrationPerKg * gain[k];
    for (std::size_t k = withMass; k < n; ++k) c[k] = c[k] * decay[k] + 0.0 * gain[k];
  }
  // The sums in class order, as one loop would make them.
  double suspended = 0.0;
  double sediment_m = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    suspended += c[k];
    sediment_m += sedimentPerConcentration_m_[k] * c[k];
  }
  tank.depth_m -= sediment_m;
  tank.volume_m3 -= sediment_m * models_[model].settling_area_m2;
  return stepVolume_m3 * suspended;
}

void SettlingTankBank::flowStep(double q_L_per_s, std::span<const double> treated_flow_L_per_s,
                                std::span<const double> class_mass_kg) {
  double stepMass_kg = 0.0;
  for (double m : class_mass_kg) stepMass_kg += m;
  for (std::size_t i = 0; i < models_.size(); ++i) {
    Tank& tank = tanks_[i];
    const double offered = i < treated_flow_L_per_s.size() ? treated_flow_L_per_s[i] : 0.0;
    const double qt = q_L_per_s > 0.0 ? std::clamp(offered, 0.0, q_L_per_s) : 0.0;
    if (!(qt > 0.0)) {
      stillSteps(tank, 1);
      ledgers_[i].book(stepMass_kg, 0.0, stepMass_kg, 0.0, 0.0);
      continue;
    }
    const double inflow_kg = stepMass_kg * qt / q_L_per_s;
    const double bypassed_kg = stepMass_kg * (q_L_per_s - qt) / q_L_per_s;
    double effluent_kg;
    if (chamberFull(i)) {
      // A chamber full of sediment passes everything it receives.
      tank.still = false;
      effluent_kg = inflow_kg;
    } else {
      effluent_kg = mixedStep(i, q_L_per_s, qt, class_mass_kg);
    }
    ledgers_[i].book(stepMass_kg, inflow_kg, bypassed_kg, effluent_kg, qt);
  }
}

} // namespace sedsim::solids
