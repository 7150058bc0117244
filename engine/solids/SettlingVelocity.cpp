#include "engine/solids/SettlingVelocity.h"

#include <cmath>

namespace sedsim::solids {

namespace {
constexpr double kMetresPerMicrometre = 1e-6;      // m/um
constexpr double kWaterDensity_kg_per_m3 = 1000.0; // specific gravity to density
// Stokes: (rho g - rho_w g) with g = 9.806 m/s2 and rho_w g = 9788.349 N/m3; 1/(18 mu) = 55.44467 1/(Pa s).
constexpr double kGravity_m_per_s2 = 9.806;
constexpr double kWaterUnitWeight_N_per_m3 = 9788.349;
constexpr double kInverseEighteenViscosity = 55.44467; // 1/(Pa s)
// Reynolds number Re = d v / nu, 1/nu = 846776.5 s/m2.
constexpr double kInverseKinematicViscosity = 846776.5;
constexpr double kReynoldsLimit = 0.3;
// Newton's drag law v = sqrt(4 g (rho - rho_w) d / (3 Cd rho_w)): 4 g = 39.224, 4 g rho_w/1000 = 39153.395,
// 3 rho_w = 2994.6.
constexpr double kFourGravity = 39.224;
constexpr double kFourGravityWater = 39153.395;
constexpr double kThreeWaterDensity = 2994.6;
constexpr double kRelativeChange = 0.01;
constexpr int kMaxDragIterations = 200;
// Flocculated settling: v = 0.00035 + 1.77e-6 x d(um) m/s.
constexpr double kFlocBase_m_per_s = 0.00035;
constexpr double kFlocSlope_m_per_s_per_um = 1.77e-6;
} // namespace

double stokesVelocity_m_per_s(double diameter_um, double specific_gravity) {
  const double d = diameter_um * kMetresPerMicrometre;
  const double rho = specific_gravity * kWaterDensity_kg_per_m3;
  return (rho * kGravity_m_per_s2 - kWaterUnitWeight_N_per_m3) * d * d * kInverseEighteenViscosity;
}

double settlingVelocity_m_per_s(double diameter_um, double specific_gravity) {
  if (!(diameter_um > 0.0)) return 0.0;
  const double d = diameter_um * kMetresPerMicrometre;
  const double rho = specific_gravity * kWaterDensity_kg_per_m3;
  double v = stokesVelocity_m_per_s(diameter_um, specific_gravity);
  double re = d * v * kInverseKinematicViscosity;
  if (!(re > kReynoldsLimit)) return v;
  // Drag-coefficient iteration (Cd = 24/Re + 3/sqrt(Re) + 0.34), Re from the last velocity.
  const double drive = (rho * kFourGravity - kFourGravityWater) * d;
  for (int i = 0; i < kMaxDragIterations; ++i) {
    const double cd = 24.0 / re + 3.0 / std::sqrt(re) + 0.34;
    const double next = std::sqrt(drive / (kThreeWaterDensity * cd));
    const bool settled = std::fabs(next - v) <= kRelativeChange * std::fabs(v);
    v = next;
    re = d * v * kInverseKinematicViscosity;
    if (settled || !(re > 0.0)) break;
  }
  return v;
}

double flocculatedVelocity_m_per_s(double diameter_um) {
  return kFlocBase_m_per_s + kFlocSlope_m_per_s_per_um * diameter_um;
}

void computeSettlingVelocities(std::vector<ParticleClass>& classes, bool flocculation) {
  for (ParticleClass& c : classes) {
    if (flocculation && !c.winter_sand && c.diameter_um <= kFlocculationLimit_um)
      c.settling_velocity_m_per_s = flocculatedVelocity_m_per_s(c.diameter_um);
    else
      c.settling_velocity_m_per_s = settlingVelocity_m_per_s(c.diameter_um, c.specific_gravity);
  }
}

} // namespace sedsim::solids
