#pragma once
// Settling velocities of particle classes in still water (20 C), in m/s.

#include <vector>

#include "engine/solids/ParticleClass.h"

namespace sedsim::solids {

// Largest stormwater diameter that settles as a floc when flocculation is on (um, inclusive).
constexpr double kFlocculationLimit_um = 20.0;

// Stokes' law alone: v = (rho g - rho_w g) d^2 / (18 mu) (m/s). diameter in um, specific gravity (-).
double stokesVelocity_m_per_s(double diameter_um, double specific_gravity);

// Stokes' law, then, when the particle Reynolds number exceeds 0.3, the drag-coefficient iteration
// (Cd = 24/Re + 3/sqrt(Re) + 0.34) until v changes by at most 1 % (m/s). Never throws; a zero or
// negative diameter gives 0.
double settlingVelocity_m_per_s(double diameter_um, double specific_gravity);

// Velocity of a flocculated stormwater particle: 0.00035 + 1.77e-6 x diameter(um) (m/s).
double flocculatedVelocity_m_per_s(double diameter_um);

// Fills settling_velocity_m_per_s of every class: stormwater classes of at most 20 um use the
// flocculated velocity when `flocculation` is true; all other classes (and every winter-sand class)
// use settlingVelocity_m_per_s. The driver copies the result into its working copy of the caller's
// velocity array.
void computeSettlingVelocities(std::vector<ParticleClass>& classes, bool flocculation);

} // namespace sedsim::solids
