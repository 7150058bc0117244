#pragma once
// The hydrology table (volume treated vs by-pass rate) and the pollutograph (mass carried vs rate)
// over the 30 reference rates Q_i = i^2 L/s, for one product line.

#include "engine/solids/FlowRateSplit.h"

namespace sedsim::solids {

class FlowRateTables {
public:
  // One 5-minute step: flow q_L_per_s (after upstream storage, L/s) and the step's TSS mass over all
  // classes (kg). Volume q x 300 L goes to the hydrology split, the mass to the pollutograph split.
  // A mass with q <= 0 counts as carried above every rate.
  void addStep(double q_L_per_s, double step_mass_kg);
  void reset();

  // Hydrology: upTo(i) = treated volume (L), above(i) = over volume (L), total() = total volume (L).
  const FlowRateSplit& volume_L() const { return volume_L_; }
  // Pollutograph: upTo(i) = "Influent Mass", above(i) = "Effluent Mass", total() (kg).
  const FlowRateSplit& mass_kg() const { return mass_kg_; }

private:
  FlowRateSplit volume_L_;
  FlowRateSplit mass_kg_;
};

} // namespace sedsim::solids
