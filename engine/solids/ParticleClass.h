#pragma once
// One particle class of a particle size distribution, as the settling and loading modules use it.

#include <cstdint>
#include <vector>

namespace sedsim::solids {

struct ParticleClass {
  double diameter_um = 0.0;               // particle diameter (um)
  double percent = 0.0;                   // share of its distribution's mass (%)
  double specific_gravity = 2.65;         // (-)
  double settling_velocity_m_per_s = 0.0; // filled by computeSettlingVelocities (m/s)
  bool winter_sand = false;               // true for a row of the winter-sand distribution
};

// Builds the classes from the caller's particle arrays (specific gravity, diameter in um, percent).
// Rows [0, psd_count) are the stormwater distribution, rows [psd_count, count) winter sand.
// count <= 0 or a null array gives an empty list; psd_count is clamped to [0, count].
// Velocities are left at 0: call computeSettlingVelocities afterwards.
std::vector<ParticleClass> buildParticleClasses(const float* specific_gravity, const float* diameter_um,
                                                const float* percent, int32_t count, int32_t psd_count);

} // namespace sedsim::solids
