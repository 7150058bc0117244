#pragma once
// Solids bookkeeping of one model: running totals, results and the removed mass per reference rate.

#include "engine/solids/FlowRateSplit.h"

namespace sedsim::solids {

// Running mass totals of one model (kg). The report side keeps a copy at each year end and differences
// the next year's copy against it (operator-) for the annual tables.
struct ModelTotals {
  double total_mass_kg = 0.0;       // all mass of the steps (treated share + by-passed share)
  double tank_inflow_mass_kg = 0.0; // mass into the tank: m x Q_t/q
  double effluent_mass_kg = 0.0;    // mass leaving the tank
  double removed_mass_kg = 0.0;     // tank inflow - effluent, step by step
  double bypassed_mass_kg = 0.0;    // m x (q - Q_t)/q, and all mass of a step with no flow

  // 100 x (inflow - effluent) / inflow (%); 0 when nothing entered.
  double tankRemovalPercent() const;
  // 100 x (inflow - effluent) / total mass (%), the overall removal; 0 when no mass.
  double overallRemovalPercent() const;
  // |total - (removed + effluent + by-passed)| / total; 0 when the total is 0.
  double massBalanceError() const;
};

ModelTotals operator-(const ModelTotals& later, const ModelTotals& earlier);

class ModelLedger {
public:
  // Books one step of one model (kg): the step's mass over all classes, the share that entered the
  // tank, the share that by-passed it (each computed by the caller on its own, so that the balance
  // checks them), the tank's effluent, and the model's treated flow Q_t (L/s). The removed mass
  // (inflow - effluent) is also split over the reference rates by Q_t ("Percent TSS Treated":
  // removed x min(Q_i, Q_t)/Q_t up to Q_i, the rest above).
  void book(double total_mass_kg, double tank_inflow_mass_kg, double bypassed_mass_kg, double effluent_mass_kg,
            double treated_flow_L_per_s);
  void reset();
  // Whether book() splits the removed mass over the reference rates (on by default); off, removedByRate()
  // stays empty and the totals are unchanged.
  void setSplitByRate(bool on) { splitByRate_ = on; }

  const ModelTotals& totals() const { return totals_; }
  // upTo(i): removed mass from flows up to Q_i (kg); above(i): from flows above Q_i (kg).
  const FlowRateSplit& removedByRate() const { return removedByRate_; }

private:
  ModelTotals totals_;
  FlowRateSplit removedByRate_;
  bool splitByRate_ = true;
};

// Inline: every model books every step.
inline void ModelLedger::book(double total_mass_kg, double tank_inflow_mass_kg, double bypassed_mass_kg,
                              double effluent_mass_kg, double treated_flow_L_per_s) {
  const double removed = tank_inflow_mass_kg - effluent_mass_kg;
  totals_.total_mass_kg += total_mass_kg;
  totals_.tank_inflow_mass_kg += tank_inflow_mass_kg;
  totals_.bypassed_mass_kg += bypassed_mass_kg;
  totals_.effluent_mass_kg += effluent_mass_kg;
  totals_.removed_mass_kg += removed;
  if (splitByRate_ && treated_flow_L_per_s > 0.0) removedByRate_.add(treated_flow_L_per_s, removed);
}

} // namespace sedsim::solids
