#pragma once
// Suspended-solids loading of the runoff, per 5-minute step and particle class.

#include <span>
#include <vector>

#include "engine/CacheLineVector.h"
#include "engine/EngineConstants.h"
#include "engine/solids/LoadingParameters.h"
#include "engine/solids/ParticleClass.h"

namespace sedsim::solids {

// One object per run (or per design-table series). Holds the build-up state, the calibrated maximum
// build-up B, the calibration month counter, the winter-precipitation measurement and the pass totals.
//
// Per step the driver calls exactly one of:
//   flowStep(q, phi, month)  a step with flow q > 0 (runoff plus dry weather flow, before upstream
//                            storage); returns the step's mass per class (kg). A step whose runoff
//                            fraction phi is 0 (dry weather flow only) carries no solids and counts as
//                            a dry step for the build-up; its volume still counts in the totals.
//   dryStep()                a computed step without flow (5 minutes of build-up at k_b).
//   jumpDry(days)            a dry stretch the time loop jumps over (build-up at 0.4 per day).
// and, for every rainfall value, addRain(depth_in, month) (feeds the winter precipitation).
// At every change of month: monthChanged(months_elapsed); at the end of the record: recordEnded().
// Either returns true when B has just been calibrated: the driver then restarts the pass from the
// start of the record and calls restartAfterCalibration() (which keeps B and the measured P_w).
// A new design-table pass calls startPass() (keeps B, calibrates again from it).
//
// Nothing here throws; inputs are not limited (a zero area gives non-finite depths).
class TssLoading {
public:
  static constexpr double kInitialMaxBuildup_kg_per_acre = 6.0;
  static constexpr double kJumpedBuildupRate_per_day = 0.4;
  static constexpr double kDefaultWinterPrecipitation_in = 25.0;
  static constexpr double kStepSeconds = sedsim::kStepSeconds;    // s
  static constexpr double kKgPerTon = 908.0;                      // kg per (short) ton, as the sand load uses it
  static constexpr double kLitresPerAcreInch = 102792.4;          // L per acre-inch
  static constexpr double kSquareMetresPerAcre = 10000.0 / 2.471; // m2 per acre

  // Calibration stretch N in months for a record span of `span_years` = EndYear - StartYear:
  // 9 (under 4), 12 (4-6), 24 (7-9), 36 (10-12), 48 (13-15), 60 (16 or more).
  static int calibrationMonths(int span_years);

  // classes: stormwater and winter-sand classes in the caller's order (diameters and percents used).
  // impervious_area_acres: Ai (the whole area in design-table mode); total_area_acres: the site area.
  // calibration_months: N (calibrationMonths(span)), or 0 for a constant-intensity run (no update).
  TssLoading(const LoadingParameters& parameters, std::vector<ParticleClass> classes, double impervious_area_acres,
             double total_area_acres, int calibration_months);

  // Design-table passes change the area between passes (acres).
  void setAreas(double impervious_area_acres, double total_area_acres);

  // Step q_L_per_s > 0 (L/s), runoff fraction phi = (q - q_dwf)/q in [0, 1], calendar month 1-12.
  // Build-up/wash-off takes the step's depth over the impervious area from the whole flow q.
  // Returns the mass of the step per class (kg), same order and size as classes(); valid until the next
  // call. Accumulates the pass totals (flow volume q x 300 L, mass of all classes).
  std::span<const double> flowStep(double q_L_per_s, double phi, int month);
  void dryStep();
  void jumpDry(double days);
  // A rainfall value of depth_in inches in `month`; counted for P_w while calibrating in a sanding month.
  void addRain(double depth_in, int month);

  // Calibration (see the class comment). months_elapsed >= 1.
  bool monthChanged(int months_elapsed);
  bool recordEnded();
  // True during the calibration stretch (counter <= N, not yet calibrated in this pass): nothing is
  // written to the time-series files and the progress caption reads "Calibrating TSS EMC".
  bool calibrating() const;
  // True until this pass's build-up is calibrated, when a calibration is made at all: the driver then
  // restarts the pass, so nothing computed before it counts (a pass without any flow never calibrates,
  // and has nothing to count either).
  bool inCalibrationStretch() const { return !calibrated_ && calibrationMonths_ > 0; }
  void restartAfterCalibration();
  void startPass();

  double maxBuildup_kg_per_acre() const { return maxBuildup_kg_per_acre_; }
  void setMaxBuildup_kg_per_acre(double value) { maxBuildup_kg_per_acre_ = value; }

  // Pass totals since the last (re)start.
  double totalMass_kg() const { return totalMass_kg_; }
  double totalVolume_L() const { return totalVolume_L_; }
  // 1e6 x total mass / total volume (mg/L); 0 when no volume.
  double averageEmc_mg_per_L() const;
  // Winter precipitation per year of the sanding months P_w (in): the rain of the sanding months over
  // the calibration stretch divided by N/12 years, once calibrated; 25 in during the stretch, without a
  // calibration (constant intensity), or when no rain fell in the sanding months.
  double winterPrecipitation_in() const;
  // Sand concentration c_s of a sanding-month step (mg/L): one season's sand S = Ai x load x 908 kg over
  // one season's rain on the impervious area, S / (P_w x Ai x 102792.4 L per acre-inch); 0 without sand
  // or without impervious area (S = 0).
  double sandingConcentration_mg_per_L() const;

  const std::vector<ParticleClass>& classes() const { return classes_; }
  // Mass still on the surface per class (kg) and the current build-up B_t (kg), for inspection.
  std::span<const double> surfaceMass_kg() const { return surfaceMass_kg_; }
  double currentBuildup_kg() const { return currentBuildup_kg_; }

private:
  void resetPassState();
  void buildUp(double rate_per_day);
  void calibrate();
  bool usesPowerWashoff(int month) const;
  double availability(double intensity_mm_per_h) const;
  double sandConcentration_kg_per_L() const;

  LoadingParameters parameters_;
  std::vector<ParticleClass> classes_;
  double imperviousArea_acres_;
  double totalArea_acres_;
  int calibrationMonths_;

  double maxBuildup_kg_per_acre_ = kInitialMaxBuildup_kg_per_acre;
  // Build-up state.
  double dryDays_ = 0.0;
  double residual_kg_ = 0.0;
  double currentBuildup_kg_ = 0.0;
  double eventDepth_mm_ = 0.0;         // P
  double availableDepth_mm_ = 0.0;     // P_a
  bool inEvent_ = false;               // a runoff step since the last dry step
  CacheLineVector<double> surfaceMass_kg_; // M_j
  CacheLineVector<double> stepMass_kg_;    // the last step's result
  // Calibration.
  int monthCounter_ = 0;
  bool calibrated_ = false;
  double sandRain_in_ = 0.0;
  double measuredWinterPrecipitation_in_ = 0.0; // 0 = not measured
  // Totals.
  double totalMass_kg_ = 0.0;
  double totalVolume_L_ = 0.0;
};

} // namespace sedsim::solids
