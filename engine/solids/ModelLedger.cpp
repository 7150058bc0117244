#include "engine/solids/ModelLedger.h"

#include <cmath>

namespace sedsim::solids {

double ModelTotals::tankRemovalPercent() const {
  return tank_inflow_mass_kg != 0.0 ? 100.0 * (tank_inflow_mass_kg - effluent_mass_kg) / tank_inflow_mass_kg : 0.0;
}

double ModelTotals::overallRemovalPercent() const {
  return total_mass_kg != 0.0 ? 100.0 * (tank_inflow_mass_kg - effluent_mass_kg) / total_mass_kg : 0.0;
}

double ModelTotals::massBalanceError() const {
  if (total_mass_kg == 0.0) return 0.0;
  return std::fabs(total_mass_kg - (removed_mass_kg + effluent_mass_kg + bypassed_mass_kg)) / std::fabs(total_mass_kg);
}

ModelTotals operator-(const ModelTotals& later, const ModelTotals& earlier) {
  ModelTotals d;
  d.total_mass_kg = later.total_mass_kg - earlier.total_mass_kg;
  d.tank_inflow_mass_kg = later.tank_inflow_mass_kg - earlier.tank_inflow_mass_kg;
  d.effluent_mass_kg = later.effluent_mass_kg - earlier.effluent_mass_kg;
  d.removed_mass_kg = later.removed_mass_kg - earlier.removed_mass_kg;
  d.bypassed_mass_kg = later.bypassed_mass_kg - earlier.bypassed_mass_kg;
  return d;
}

void ModelLedger::reset() {
  totals_ = ModelTotals{};
  removedByRate_.reset();
}

} // namespace sedsim::solids
