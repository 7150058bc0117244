#pragma once
// The settling geometry of one separator model, taken from the catalogue tables (metric).

namespace sedsim::solids {

struct ModelGeometry {
  double treatment_rate_L_per_s = 0.0; // Qmax (L/s)
  double settling_area_m2 = 0.0;       // Ap (m2)
  double settling_depth_m = 0.0;       // H0, clean settling depth (m)
  double full_depth_m = 0.0;           // Hmin, depth at which the chamber is full of sediment (m)
  double chamber_volume_L = 0.0;       // V0 (litres)
};

} // namespace sedsim::solids
