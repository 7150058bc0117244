#include "engine/solids/SettlingTankBank.h"
#include "engine/VectorLanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sedsim::solids {

namespace {
constexpr double kLitresPerCubicMetre = 1000.0; // L/m3
// Bulk density of settled sediment: SG x 250 + 750 kg/m3.
constexpr double kSedimentDensityPerSg = 250.0; // kg/m3 per unit of specific gravity
constexpr double kSedimentDensityBase = 750.0;  // kg/m3
// Settling factors follow a rising floor by e^(-a) = 1 - a(1 - a/2(1 - a/3(1 - a/4))) for a change of
// exponent a up to this bound (the series' error, a^5/120, stays below 1e-17 relative) ...
constexpr double kSeriesExponentLimit = 1e-3;
// ... and are computed outright again after this many updates, so rounding cannot build up.
constexpr int kMaxSeriesUpdates = 64;

// The mixed step runs on vectors (VectorLanes.h), each lane one model with the arithmetic it has alone:
// of 8 models, and of 4 for the rest of the models (the rows are padded to whole 4s), so that 12 models
// take one vector of 8 and one of 4, not two of 8 with 4 lanes of padding.
using lanes::LanesOf;
using lanes::load;
using lanes::store;
constexpr std::size_t kWideLanes = 8, kNarrowLanes = 4;

// e^x for x <= 0 (a decay factor): x = n ln 2 + r with n the nearest integer (added to 1.5 x 2^52, whose
// last place is 1) and |r| <= ln 2 / 2 (ln 2 in two parts, so that n ln 2 loses nothing); e^r by its
// Taylor polynomial to r^13 (the rest below 4e-18 relative), times 2^n made in the exponent bits. Good
// to 0.8 units in the last place; 0 below e^-708.39, where 2^n would leave the normal numbers; e^0 = 1.
template <class Lanes>
[[gnu::always_inline]] inline Lanes exponential(Lanes x) {
  using LaneBits = decltype(x < x);
  constexpr double kInverseLn2 = 1.4426950408889634;
  constexpr double kLn2High = 6.93147180369123816490e-01; // 32 significant bits: n x kLn2High is exact
  constexpr double kLn2Low = 1.90821492927058770002e-10;
  constexpr double kLeastExponent = -708.39;
  constexpr double kRoundingShift = 0x1.8p52;
  constexpr int kTerms = 14;
  constexpr double kTaylor[kTerms] = {
      1.0,        1.0,         1.0 / 2,      1.0 / 6,       1.0 / 24,       1.0 / 120,       1.0 / 720,
      1.0 / 5040, 1.0 / 40320, 1.0 / 362880, 1.0 / 3628800, 1.0 / 39916800, 1.0 / 479001600, 1.0 / 6227020800.0};
  const Lanes shifted = x * kInverseLn2 + kRoundingShift;
  const Lanes n = shifted - kRoundingShift;
  const Lanes r = (x - n * kLn2High) - n * kLn2Low;
  Lanes p = Lanes{} + kTaylor[kTerms - 1];
  for (int k = kTerms - 2; k >= 0; --k) p = p * r + kTaylor[k];
  const LaneBits exponent = reinterpret_cast<LaneBits>(shifted) - reinterpret_cast<LaneBits>(Lanes{} + kRoundingShift);
  const Lanes scale = reinterpret_cast<Lanes>((exponent + 1023) << 52);
  return x < kLeastExponent ? Lanes{} : p * scale;
}

// The arrays of one mixed step (per model rows of `stride` doubles, per class rows of the classes).
struct MixedStep {
  double *depth, *volume;                   // H (m) and V (m3), lowered by the step's sediment
  const double *treatedFlow, *settlingArea; // Q_t (L/s), settling area (m2)
  const std::int64_t* mixed;
  double* factorsDepth;        // the depth the settling factors are for (m)
  std::int64_t* seriesUpdates; // series updates since the factors were computed outright
  double largestStepFall;      // m
  const double *stepFall, *velocity, *sedimentPerConcentration, *inflowConcentration;
  double *settling, *c, *effluent; // effluent of the step (kg)
  std::size_t stride, classes;
};

// N models from `first` (the padding's numbers are harmless and not kept): the flushing rate
// f = Q_t / V of a mixed model (0 otherwise), then class by class, so that each model's sums run over
// the classes in class order: the settling factor follows the depth by its series (x 1 exactly where the
// shift is 0), then the concentration of a mixed model and the sums; last the sediment lowers the floor
// and the effluent is Q_t dt times the suspended sum.
template <int N>
[[gnu::always_inline]] inline void mixVector(const MixedStep& s, std::size_t first) {
  using Lanes = LanesOf<N>;
  using LaneBits = lanes::LaneBitsOf<N>;
  const Lanes depth = load<Lanes>(s.depth + first);
  const Lanes volume = load<Lanes>(s.volume + first);
  const Lanes treated = load<Lanes>(s.treatedFlow + first);
  LaneBits mixed, updates;
  __builtin_memcpy(&mixed, s.mixed + first, sizeof mixed);
  const Lanes f = mixed ? treated / (volume * kLitresPerCubicMetre) : Lanes{};
  const Lanes fd = exponential(-kStepSeconds * f); // e^(-f dt), 1 where f = 0
  __builtin_memcpy(&updates, s.seriesUpdates + first, sizeof updates);
  // The settling factors follow a new depth H' of a mixed model: e^(-v dt/H') = e^(-v dt/H) e^(-a) with
  // a = v dt (1/H' - 1/H), by the series below while the largest a (the fastest class's; rounding keeps
  // the order of the products) stays small and for at most kMaxSeriesUpdates steps, else outright.
  const Lanes factorsDepth = load<Lanes>(s.factorsDepth + first);
  const LaneBits changed = mixed & (depth != factorsDepth);
  const Lanes newShift = 1.0 / depth - 1.0 / factorsDepth;
  const LaneBits outright = changed & (~(factorsDepth > 0.0) | (updates >= kMaxSeriesUpdates) |
                                       ~(lanes::absolute(s.largestStepFall * newShift) <= kSeriesExponentLimit));
  const LaneBits series = changed & ~outright;
  const Lanes shift = series ? newShift : Lanes{};
  updates = series ? updates + 1 : (outright ? LaneBits{} : updates);
  __builtin_memcpy(s.seriesUpdates + first, &updates, sizeof updates);
  store(s.factorsDepth + first, changed ? depth : factorsDepth);
  if (lanes::anyLane(outright)) {
    for (std::size_t k = 0; k < s.classes; ++k) {
      double* const settlingAt = s.settling + k * s.stride + first;
      const Lanes outrightFactor = exponential(-kStepSeconds * (s.velocity[k] / depth));
      store(settlingAt, outright ? outrightFactor : load<Lanes>(settlingAt));
    }
  }
  Lanes suspended = {}, sediment = {};
  for (std::size_t k = 0; k < s.classes; ++k) {
    double* const settlingAt = s.settling + k * s.stride + first;
    double* const cAt = s.c + k * s.stride + first;
    const Lanes a = s.stepFall[k] * shift;
    const Lanes factor = 1.0 - a * (1.0 - a / 2.0 * (1.0 - a / 3.0 * (1.0 - a / 4.0)));
    const Lanes settling = load<Lanes>(settlingAt) * factor;
    store(settlingAt, settling);
    const Lanes removal_per_s = s.velocity[k] / depth + f;
    const Lanes decay = settling * fd;
    const Lanes gain = f / removal_per_s * (1.0 - decay);
    const Lanes c0 = load<Lanes>(cAt);
    const Lanes c = mixed ? c0 * decay + s.inflowConcentration[k] * gain : c0;
    store(cAt, c);
    suspended += c;
    sediment += s.sedimentPerConcentration[k] * c;
  }
  store(s.depth + first, mixed ? depth - sediment : depth);
  store(s.volume + first, mixed ? volume - sediment * load<Lanes>(s.settlingArea + first) : volume);
  const Lanes stepVolume_m3 = treated * kStepSeconds / kLitresPerCubicMetre;
  store(s.effluent + first, mixed ? stepVolume_m3 * suspended : load<Lanes>(s.effluent + first));
}

// Every model's mixed step, 8 models at a time and the rest 4 at a time. Compiled for three instruction
// sets, the processor's own picked at load time.
SEDSIM_PER_PROCESSOR
void mixModels(const MixedStep& s) {
  std::size_t first = 0;
  for (; first + kWideLanes <= s.stride; first += kWideLanes) mixVector<kWideLanes>(s, first);
  if (first < s.stride) mixVector<kNarrowLanes>(s, first);
}

// The step's mass of every model split by its treated flow: into the tank m Q_t / q, by-passed
// m (q - Q_t) / q (kg), 4 models at a time.
SEDSIM_PER_PROCESSOR
void splitStepMass(double stepMass_kg, double q_L_per_s, const double* treated, double* inflow_kg, double* bypassed_kg,
                   std::size_t stride) {
  for (std::size_t first = 0; first < stride; first += kNarrowLanes) {
    const LanesOf<kNarrowLanes> qt = load<LanesOf<kNarrowLanes>>(treated + first);
    store(inflow_kg + first, stepMass_kg * qt / q_L_per_s);
    store(bypassed_kg + first, stepMass_kg * (q_L_per_s - qt) / q_L_per_s);
  }
}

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
  const std::size_t m = models_.size();
  stride_ = (m + kNarrowLanes - 1) / kNarrowLanes * kNarrowLanes;
  const std::size_t cells = stride_ * classes_.size(), padded = stride_;
  ledgers_.resize(m);
  depth_m_.assign(padded, 1.0); // the padding's depth stays 1 m: its numbers stay finite
  volume_m3_.assign(padded, 1.0); // the padding's volume stays 1 m3: its flushing rate stays 0
  still_.assign(m, 0);
  settlingFactorsDepth_m_.assign(padded, 1.0); // the padding's stays at its depth: never changes
  seriesUpdates_.assign(padded, 0);
  concentration_.assign(cells, 0.0);
  settlingDepth_.assign(cells, 0.0);
  settlingDecay_.assign(cells, 0.0);
  mixedMask_.assign(padded, 0);
  treatedFlow_.assign(padded, 0.0);
  effluent_kg_.assign(padded, 0.0);
  inflow_kg_.assign(padded, 0.0);
  bypassed_kg_.assign(padded, 0.0);
  settlingArea_m2_.assign(padded, 0.0);
  for (std::size_t i = 0; i < m; ++i) settlingArea_m2_[i] = models_[i].settling_area_m2;
  inflowConcentration_.assign(classes_.size(), 0.0);
  startPass();
}

void SettlingTankBank::resetTank(std::size_t model) {
  depth_m_[model] = models_[model].settling_depth_m;
  volume_m3_[model] = models_[model].chamber_volume_L / kLitresPerCubicMetre;
  still_[model] = 0;
  for (std::size_t k = 0; k < classes_.size(); ++k) {
    concentration_[at(model, k)] = 0.0;
    settlingDepth_[at(model, k)] = 0.0;
    settlingDecay_[at(model, k)] = 0.0;
  }
  settlingFactorsDepth_m_[model] = -1.0;
  seriesUpdates_[model] = 0;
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
  return concentration_[at(model, particle_class)];
}

// Quiescent settling: each class settles out of the water depth z still above it, z falling by v dt per
// step and c by the factor (1 - v dt / z). Over n steps the factors telescope to (z - n v dt) / z.
void SettlingTankBank::stillSteps(std::size_t model, int64_t steps) {
  if (!still_[model]) {
    still_[model] = 1;
    for (std::size_t k = 0; k < classes_.size(); ++k) settlingDepth_[at(model, k)] = depth_m_[model];
  }
  for (std::size_t k = 0; k < classes_.size(); ++k) {
    double& c = concentration_[at(model, k)];
    double& z = settlingDepth_[at(model, k)];
    const double fall_m = classes_[k].settling_velocity_m_per_s * kStepSeconds * static_cast<double>(steps);
    if (c != 0.0) c = z > 0.0 ? c * std::max(0.0, 1.0 - fall_m / z) : 0.0;
    z = std::max(0.0, z - fall_m);
  }
}

void SettlingTankBank::idleSteps(int64_t steps) {
  if (steps <= 0) return;
  for (std::size_t m = 0; m < models_.size(); ++m) stillSteps(m, steps);
}

// Completely mixed tank over one step, per class: dc/dt = f (c_in - c) - (v/H) c with f = Q_t/V, solved
// exactly for a constant inflow: c = c0 e^(-K dt) + (c_in f / K)(1 - e^(-K dt)), K = v/H + f, where
// e^(-K dt) = e^(-v dt/H) e^(-f dt): the settling factor per class and one flushing factor per model.
// The effluent is Q_t dt c; the settled sediment v c dt / density per unit area raises the floor.
void SettlingTankBank::mixedSteps(double q_L_per_s, std::span<const double> class_mass_kg) {
  const std::size_t models = models_.size(), n = classes_.size();
  for (std::size_t m = 0; m < models; ++m)
    if (mixedMask_[m]) still_[m] = 0;
  // Inflow concentration is the same for every model: the treated share m Q_t/q in the volume Q_t dt,
  // that is m / (q dt) (kg/m3).
  const double concentrationPerKg = kLitresPerCubicMetre / (q_L_per_s * kStepSeconds);
  const std::size_t withMass = std::min(class_mass_kg.size(), n);
  for (std::size_t k = 0; k < n; ++k)
    inflowConcentration_[k] = k < withMass ? class_mass_kg[k] * concentrationPerKg : 0.0;
  mixModels({depth_m_.data(), volume_m3_.data(), treatedFlow_.data(), settlingArea_m2_.data(), mixedMask_.data(),
             settlingFactorsDepth_m_.data(), seriesUpdates_.data(), largestStepFall_m_, stepFall_m_.data(),
             velocity_m_per_s_.data(), sedimentPerConcentration_m_.data(), inflowConcentration_.data(),
             settlingDecay_.data(), concentration_.data(), effluent_kg_.data(), stride_, n});
}

void SettlingTankBank::flowStep(double q_L_per_s, std::span<const double> treated_flow_L_per_s,
                                std::span<const double> class_mass_kg) {
  double stepMass_kg = 0.0;
  for (double m : class_mass_kg) stepMass_kg += m;
  bool anyMixed = false;
  for (std::size_t i = 0; i < models_.size(); ++i) {
    const double offered = i < treated_flow_L_per_s.size() ? treated_flow_L_per_s[i] : 0.0;
    const double qt = q_L_per_s > 0.0 ? std::clamp(offered, 0.0, q_L_per_s) : 0.0;
    treatedFlow_[i] = qt;
    mixedMask_[i] = 0;
    if (!(qt > 0.0)) {
      stillSteps(i, 1);
      ledgers_[i].book(stepMass_kg, 0.0, stepMass_kg, 0.0, 0.0);
    } else if (chamberFull(i)) {
      still_[i] = 0;
    } else {
      mixedMask_[i] = -1;
      anyMixed = true;
    }
  }
  if (anyMixed) mixedSteps(q_L_per_s, class_mass_kg);
  if (!(q_L_per_s > 0.0)) return; // every model took a still step
  splitStepMass(stepMass_kg, q_L_per_s, treatedFlow_.data(), inflow_kg_.data(), bypassed_kg_.data(), stride_);
  for (std::size_t i = 0; i < models_.size(); ++i) {
    const double qt = treatedFlow_[i];
    if (!(qt > 0.0)) continue;
    // A chamber full of sediment passes everything it receives.
    const double effluent_kg = mixedMask_[i] ? effluent_kg_[i] : inflow_kg_[i];
    ledgers_[i].book(stepMass_kg, inflow_kg_[i], bypassed_kg_[i], effluent_kg, qt);
  }
}

} // namespace sedsim::solids
