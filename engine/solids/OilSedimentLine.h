#pragma once
// The oil/sediment product line (7 models): removal from an empirical curve of the loading ratio,
// with the same mass bookkeeping as the main line.

#include <array>
#include <span>
#include <vector>

#include "engine/solids/ModelLedger.h"
#include "engine/solids/ParticleClass.h"

namespace sedsim::solids {

class OilSedimentLine {
public:
  static constexpr std::size_t kModelCount = 7;
  // Treatment rates of the 7 models, catalogue order (L/s).
  static constexpr std::array<double, kModelCount> kTreatmentRates_L_per_s{18, 40, 71, 110, 159, 221, 318};

  // The line's own fixed particle table: diameters 1, 53, 75, 88, 106, 125, 150 um, percents
  // 0, 3, 15, 25, 40.8, 15, 1.0, specific gravity 2.65 (velocities filled, no flocculation).
  // Feed the line the step masses of a TssLoading built over these classes.
  static std::vector<ParticleClass> particleClasses();

  // Removal of the curve (%): max(0, 100 - (0.3226 x + 0.0011 x^2)), x = 100 q / rate, with q the
  // step flow after upstream storage (L/s) and the model's rate (L/s). Not limited above 100 for q < 0.
  static double removalPercent(double q_L_per_s, double rate_L_per_s);

  void startPass();
  // One step: q (L/s, after upstream storage), each model's treated flow Q_t (L/s, 7 values) and the
  // step's mass per class (kg, any number of classes: the curve does not depend on the class).
  // Tank inflow m x Q_t/q, effluent (1 - removal/100) x inflow, by-passed m x (q - Q_t)/q; a mass with
  // q <= 0 is by-passed. Treated flows are clamped to [0, q]; a missing one counts as 0.
  void flowStep(double q_L_per_s, std::span<const double> treated_flow_L_per_s, std::span<const double> class_mass_kg);

  std::size_t modelCount() const { return kModelCount; }
  const ModelLedger& ledger(std::size_t model) const { return ledgers_[model]; }
  const std::array<ModelLedger, kModelCount>& ledgers() const { return ledgers_; }

private:
  std::array<ModelLedger, kModelCount> ledgers_{};
};

} // namespace sedsim::solids
