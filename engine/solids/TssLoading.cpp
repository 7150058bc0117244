#include "engine/solids/TssLoading.h"

#include <algorithm>
#include <cmath>

#include "engine/solids/MonthRange.h"

namespace sedsim::solids {

namespace {
constexpr double kDaysPerStep = 5.0 / 1440.0; // one 5-minute step (days)
constexpr double kSecondsPerHour = 3600.0;    // s/h
constexpr double kKgPerMg = 1e-6;             // concentration mg/L to kg/L
constexpr double kPercent = 0.01;             // percent to fraction
constexpr double kMonthsPerYear = 12.0;
} // namespace

int TssLoading::calibrationMonths(int span_years) {
  if (span_years < 4) return 9;
  if (span_years <= 6) return 12;
  if (span_years <= 9) return 24;
  if (span_years <= 12) return 36;
  if (span_years <= 15) return 48;
  return 60;
}

TssLoading::TssLoading(const LoadingParameters& parameters, std::vector<ParticleClass> classes,
                       double impervious_area_acres, double total_area_acres, int calibration_months)
    : parameters_(parameters), classes_(std::move(classes)), imperviousArea_acres_(impervious_area_acres),
      totalArea_acres_(total_area_acres), calibrationMonths_(calibration_months) {
  surfaceMass_kg_.assign(classes_.size(), 0.0);
  stepMass_kg_.assign(classes_.size(), 0.0);
  startPass();
}

void TssLoading::setAreas(double impervious_area_acres, double total_area_acres) {
  imperviousArea_acres_ = impervious_area_acres;
  totalArea_acres_ = total_area_acres;
}

void TssLoading::resetPassState() {
  dryDays_ = 0.0;
  residual_kg_ = 0.0;
  currentBuildup_kg_ = 0.0;
  eventDepth_mm_ = 0.0;
  availableDepth_mm_ = 0.0;
  inEvent_ = false;
  std::fill(surfaceMass_kg_.begin(), surfaceMass_kg_.end(), 0.0);
  std::fill(stepMass_kg_.begin(), stepMass_kg_.end(), 0.0);
  totalMass_kg_ = 0.0;
  totalVolume_L_ = 0.0;
}

void TssLoading::startPass() {
  resetPassState();
  monthCounter_ = 0;
  calibrated_ = false;
  sandRain_in_ = 0.0;
  measuredWinterPrecipitation_in_ = 0.0;
}

void TssLoading::restartAfterCalibration() { resetPassState(); }

// Exponential build-up towards B x Ai from the residual of the last event:
// B_t = residual + (B Ai - residual)(1 - exp(-k t)), never above B Ai.
void TssLoading::buildUp(double rate_per_day) {
  const double ceiling_kg = maxBuildup_kg_per_acre_ * imperviousArea_acres_;
  const double built = residual_kg_ + (ceiling_kg - residual_kg_) * (1.0 - std::exp(-rate_per_day * dryDays_));
  currentBuildup_kg_ = std::min(built, ceiling_kg);
  // A dry step ends the event: its cumulative depths restart; the surface masses stay.
  eventDepth_mm_ = 0.0;
  availableDepth_mm_ = 0.0;
  inEvent_ = false;
}

void TssLoading::dryStep() {
  dryDays_ += kDaysPerStep;
  buildUp(parameters_.buildup_power_per_day);
}

void TssLoading::jumpDry(double days) {
  dryDays_ += days;
  buildUp(kJumpedBuildupRate_per_day);
}

double TssLoading::availability(double intensity_mm_per_h) const {
  const double a = parameters_.availability_a +
                   parameters_.availability_b * std::pow(intensity_mm_per_h, parameters_.availability_c);
  return std::min(a, 1.0);
}

bool TssLoading::usesPowerWashoff(int month) const {
  switch (parameters_.method) {
  case LoadingMethod::PowerWashoff:
    return true;
  case LoadingMethod::BuildupWithPowerMonths:
    return inMonthRange(month, parameters_.power_winter_start_month, parameters_.power_winter_end_month);
  default:
    return false;
  }
}

std::span<const double> TssLoading::flowStep(double q_L_per_s, double phi, int month) {
  std::fill(stepMass_kg_.begin(), stepMass_kg_.end(), 0.0);
  if (q_L_per_s > 0.0) totalVolume_L_ += q_L_per_s * kStepSeconds;
  if (!(q_L_per_s > 0.0) || !(phi > 0.0)) {
    // Dry weather flow alone carries no solids; the surface keeps building up.
    dryStep();
    return stepMass_kg_;
  }
  // Runoff volume share of the step per percent of a class: q x phi x 300 s x 0.01 = q x phi x 3.0 (L/%).
  const double runoffLitresPerPercent = q_L_per_s * phi * kStepSeconds * kPercent;
  const std::size_t n = classes_.size();

  if (parameters_.method == LoadingMethod::EventMeanConcentration) {
    // Constant event mean concentration: m_j = EMC x runoff volume x p_j/100.
    const double c_kg_per_L = parameters_.emc_mg_per_L * kKgPerMg;
    for (std::size_t j = 0; j < n; ++j)
      if (!classes_[j].winter_sand) stepMass_kg_[j] = c_kg_per_L * runoffLitresPerPercent * classes_[j].percent;
  } else if (usesPowerWashoff(month)) {
    // Power wash-off: m_j = factor x R_j^exponent per class (kg), R over the whole area (mm/h).
    const double totalArea_m2 = totalArea_acres_ * kSquareMetresPerAcre;
    const double r_mm_per_h = q_L_per_s * kSecondsPerHour / totalArea_m2;
    const double a = availability(r_mm_per_h);
    for (std::size_t j = 0; j < n; ++j) {
      if (classes_[j].winter_sand) continue;
      const double rj = classes_[j].diameter_um >= parameters_.availability_size_um ? a * r_mm_per_h : r_mm_per_h;
      stepMass_kg_[j] = parameters_.power_washoff_factor * std::pow(rj, parameters_.power_washoff_exponent);
    }
  } else {
    // Exponential wash-off of the surface mass with the event's cumulative runoff depth.
    const double imperviousArea_m2 = imperviousArea_acres_ * kSquareMetresPerAcre;
    const double h_mm = q_L_per_s * kStepSeconds / imperviousArea_m2;
    const double ri_mm_per_h = kStepsPerHour * h_mm;
    if (!inEvent_) {
      // First runoff step: the build-up joins the masses still on the surface.
      for (std::size_t j = 0; j < n; ++j)
        if (!classes_[j].winter_sand) surfaceMass_kg_[j] += currentBuildup_kg_ * classes_[j].percent * kPercent;
      inEvent_ = true;
    }
    dryDays_ = 0.0;
    eventDepth_mm_ += h_mm;
    availableDepth_mm_ += h_mm * availability(ri_mm_per_h);
    const double k = parameters_.washoff_exponent_per_mm;
    const double keepAll = std::exp(-k * eventDepth_mm_);
    const double keepAvailable = std::exp(-k * availableDepth_mm_);
    double left_kg = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      if (classes_[j].winter_sand) continue;
      const double keep = classes_[j].diameter_um < parameters_.availability_size_um ? keepAll : keepAvailable;
      // An empty surface stays empty, even where a factor is undefined (no impervious area: R_i infinite).
      const double remaining = surfaceMass_kg_[j] > 0.0 ? surfaceMass_kg_[j] * keep : 0.0;
      stepMass_kg_[j] = surfaceMass_kg_[j] - remaining;
      surfaceMass_kg_[j] = remaining;
      left_kg += remaining;
    }
    residual_kg_ = std::max(left_kg, 0.0);
  }

  if (parameters_.sand_load_tons_per_acre > 0.0 &&
      inMonthRange(month, parameters_.sand_start_month, parameters_.sand_end_month)) {
    const double cs_kg_per_L = sandConcentration_kg_per_L();
    for (std::size_t j = 0; j < n; ++j)
      if (classes_[j].winter_sand) stepMass_kg_[j] = cs_kg_per_L * runoffLitresPerPercent * classes_[j].percent;
  }

  for (double m : stepMass_kg_) totalMass_kg_ += m;
  return stepMass_kg_;
}

void TssLoading::addRain(double depth_in, int month) {
  if (calibrating() && inMonthRange(month, parameters_.sand_start_month, parameters_.sand_end_month))
    sandRain_in_ += depth_in;
}

double TssLoading::winterPrecipitation_in() const {
  if (calibrating() || !(measuredWinterPrecipitation_in_ > 0.0)) return kDefaultWinterPrecipitation_in;
  return measuredWinterPrecipitation_in_;
}

// Sand of one season spread over one season's rain on the impervious area:
// c_s = S / (P_w x Ai x 102792.4 L per acre-inch), S = Ai x load x 908 kg.
double TssLoading::sandConcentration_kg_per_L() const {
  const double seasonSand_kg = imperviousArea_acres_ * parameters_.sand_load_tons_per_acre * kKgPerTon;
  // No impervious area: no sand is spread (S = 0), so none is carried; the formula alone would give 0/0.
  if (!(seasonSand_kg > 0.0)) return 0.0;
  return seasonSand_kg / (winterPrecipitation_in() * imperviousArea_acres_ * kLitresPerAcreInch);
}

double TssLoading::sandingConcentration_mg_per_L() const {
  if (!(parameters_.sand_load_tons_per_acre > 0.0)) return 0.0;
  return sandConcentration_kg_per_L() / kKgPerMg;
}

double TssLoading::averageEmc_mg_per_L() const {
  return totalVolume_L_ > 0.0 ? totalMass_kg_ / kKgPerMg / totalVolume_L_ : 0.0;
}

bool TssLoading::calibrating() const { return !calibrated_ && monthCounter_ <= calibrationMonths_; }

// B = B x target EMC / simulated EMC; the winter precipitation measured over the stretch becomes known.
void TssLoading::calibrate() {
  const double simulated_mg_per_L = averageEmc_mg_per_L();
  if (simulated_mg_per_L > 0.0) maxBuildup_kg_per_acre_ *= parameters_.buildup_emc_mg_per_L / simulated_mg_per_L;
  const double years = calibrationMonths_ / kMonthsPerYear;
  measuredWinterPrecipitation_in_ = years > 0.0 ? sandRain_in_ / years : 0.0;
  calibrated_ = true;
}

bool TssLoading::monthChanged(int months_elapsed) {
  monthCounter_ += months_elapsed;
  if (calibrated_ || calibrationMonths_ <= 0 || monthCounter_ < calibrationMonths_) return false;
  if (totalVolume_L_ > 0.0) {
    calibrate();
    return true;
  }
  // No flow yet: measure a new stretch.
  monthCounter_ = 0;
  sandRain_in_ = 0.0;
  return false;
}

bool TssLoading::recordEnded() {
  if (calibrated_ || calibrationMonths_ <= 0 || monthCounter_ >= calibrationMonths_ || !(totalVolume_L_ > 0.0))
    return false;
  calibrate();
  return true;
}

} // namespace sedsim::solids
