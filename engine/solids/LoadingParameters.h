#pragma once
// The loading inputs of one run, in working (US) units: the caller's loading parameters and the
// month settings that the loading reads.

namespace sedsim::solids {

// How the runoff picks up solids (the caller's integer parameter 1).
enum class LoadingMethod : int {
  BuildupWashoff = 0,         // exponential build-up / wash-off calibrated to a target EMC
  EventMeanConcentration = 1, // a constant concentration `emc_mg_per_L`
  PowerWashoff = 2,           // m = factor x R^exponent per class and step
  BuildupWithPowerMonths = 3, // build-up / wash-off, power wash-off inside the power months
};

struct LoadingParameters {
  LoadingMethod method = LoadingMethod::BuildupWashoff;
  // Availability a = min(A + B I^C, 1) of classes with a diameter >= availability_size_um.
  double availability_a = 0.0;
  double availability_b = 0.0;
  double availability_c = 0.0;
  double availability_size_um = 0.0;
  double emc_mg_per_L = 0.0;            // event mean concentration (method 1)
  double buildup_emc_mg_per_L = 0.0;    // target EMC of the build-up calibration
  double buildup_power_per_day = 0.0;   // build-up rate k_b (1/day)
  double washoff_exponent_per_mm = 0.0; // wash-off exponent k_w (1/mm)
  double power_washoff_factor = 0.0;    // kg per step at R = 1 mm/h
  double power_washoff_exponent = 0.0;  // (-)
  double sand_load_tons_per_acre = 0.0; // winter sand per season on the impervious area (working unit)
  int sand_start_month = 0;             // sanding season, 1-12, 0 = none; may run over the new year
  int sand_end_month = 0;
  int power_winter_start_month = 0; // power months of method 3, 1-12, 0 = none
  int power_winter_end_month = 0;
};

} // namespace sedsim::solids
