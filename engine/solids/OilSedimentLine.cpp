/*
 * Builds the line's fixed particle table, turns a step flow into a removal percent through the
 * quadratic curve, and books each step's mass into one ledger per model; startPass clears the
 * ledgers before a pass and flowStep then books each step for every model independently.
 */
#include "engine/solids/OilSedimentLine.h"

#include <algorithm>
#include <iterator>

#include "engine/solids/SettlingVelocity.h"

namespace sedsim::solids {

namespace {
constexpr double kDiameters_um[7] = {1, 53, 75, 88, 106, 125, 150};
constexpr double kPercents[7] = {0, 3, 15, 25, 40.8, 15, 1.0};
constexpr double kSpecificGravity = 2.65;
// Removal curve: 100 - (0.3226 x + 0.0011 x^2) % with x the flow as a percent of the model's rate.
constexpr double kLinear = 0.3226;    // % per % of rate
constexpr double kQuadratic = 0.0011; // % per (% of rate)^2
} // namespace

std::vector<ParticleClass> OilSedimentLine::particleClasses() {
  std::vector<ParticleClass> classes;
  for (std::size_t k = 0; k < std::size(kDiameters_um); ++k) {
    ParticleClass c;
    c.diameter_um = kDiameters_um[k];
    c.percent = kPercents[k];
    c.specific_gravity = kSpecificGravity;
    classes.push_back(c);
  }
  // Flocculation is off, so each class takes the Stokes/drag velocity.
  computeSettlingVelocities(classes, false);
  return classes;
}

double OilSedimentLine::removalPercent(double q_L_per_s, double rate_L_per_s) {
  // Example: q 36 L/s on the 18 L/s model gives x = 200, and 64.52 + 44 = 108.52 % exceeds 100, so
  // removal clamps to 0.
  const double x = 100.0 * q_L_per_s / rate_L_per_s;
  return std::max(0.0, 100.0 - (kLinear * x + kQuadratic * x * x));
}

void OilSedimentLine::startPass() {
  for (ModelLedger& l : ledgers_) l.reset();
}

void OilSedimentLine::flowStep(double q_L_per_s, std::span<const double> treated_flow_L_per_s,
                               std::span<const double> class_mass_kg) {
  double stepMass_kg = 0.0;
  for (double m : class_mass_kg) stepMass_kg += m;
  for (std::size_t i = 0; i < kModelCount; ++i) {
    const double offered = i < treated_flow_L_per_s.size() ? treated_flow_L_per_s[i] : 0.0;
    const double qt = q_L_per_s > 0.0 ? std::clamp(offered, 0.0, q_L_per_s) : 0.0;
    // Written as a negation so that a NaN treated flow, which clamp passes through, is also booked
    // as by-passed.
    if (!(qt > 0.0)) {
      ledgers_[i].book(stepMass_kg, 0.0, stepMass_kg, 0.0, 0.0);
      continue;
    }
    // Inflow and by-passed mass add back to the step mass.
    const double inflow_kg = stepMass_kg * qt / q_L_per_s;
    const double bypassed_kg = stepMass_kg * (q_L_per_s - qt) / q_L_per_s;
    const double effluent_kg = (1.0 - removalPercent(q_L_per_s, kTreatmentRates_L_per_s[i]) / 100.0) * inflow_kg;
    ledgers_[i].book(stepMass_kg, inflow_kg, bypassed_kg, effluent_kg, qt);
  }
}

} // namespace sedsim::solids
