#include "engine/solids/FlowRateTables.h"
#include "engine/EngineConstants.h"

namespace sedsim::solids {

void FlowRateTables::addStep(double q_L_per_s, double step_mass_kg) {
  if (q_L_per_s > 0.0) volume_L_.add(q_L_per_s, q_L_per_s * kStepSeconds);
  mass_kg_.add(q_L_per_s, step_mass_kg);
}

void FlowRateTables::reset() {
  volume_L_.reset();
  mass_kg_.reset();
}

} // namespace sedsim::solids
