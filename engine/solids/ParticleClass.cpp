/*
 * Copies three parallel per-row arrays into one class per row, widening floats to double and
 * flagging rows past the clamped stormwater count as winter sand.
 */
#include "engine/solids/ParticleClass.h"

#include <algorithm>

namespace sedsim::solids {

std::vector<ParticleClass> buildParticleClasses(const float* specific_gravity, const float* diameter_um,
                                                const float* percent, int32_t count, int32_t psd_count) {
  std::vector<ParticleClass> classes;
  if (count <= 0 || !specific_gravity || !diameter_um || !percent) return classes;
  // Example: psd_count 9 with count 6 keeps all 6 rows stormwater; -2 makes all winter sand.
  const int32_t stormwaterRows = std::clamp(psd_count, int32_t{0}, count);
  classes.reserve(static_cast<std::size_t>(count));
  for (int32_t row = 0; row < count; ++row) {
    ParticleClass c;
    c.diameter_um = diameter_um[row];
    c.percent = percent[row];
    c.specific_gravity = specific_gravity[row];
    c.winter_sand = row >= stormwaterRows;
    classes.push_back(c);
  }
  return classes;
}

} // namespace sedsim::solids
