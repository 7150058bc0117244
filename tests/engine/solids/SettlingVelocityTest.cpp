#include <gtest/gtest.h>

#include <cmath>

#include "engine/solids/ParticleClass.h"
#include "engine/solids/SettlingVelocity.h"

using namespace sedsim::solids;

namespace {
constexpr double kRelativeTolerance = 1e-9;
constexpr double kDragConvergence = 0.01; // the iteration stops at a 1 % change
} // namespace

TEST(SettlingVelocity, FollowsStokesForAHandCheckedSiltParticle) {
  // 10 um, SG 2.65: (2650 x 9.806 - 9788.349) x (1e-5)^2 x 55.44467 m/s; Re = d v / nu is tiny.
  const double expected = (2650.0 * 9.806 - 9788.349) * 1e-10 * 55.44467;
  EXPECT_NEAR(settlingVelocity_m_per_s(10.0, 2.65), expected, expected * kRelativeTolerance);
  EXPECT_NEAR(expected, 8.9806e-5, 1e-8);
}

TEST(SettlingVelocity, IteratesTheDragLawForCoarseSandToAConsistentVelocity) {
  const double d_m = 1000e-6;
  const double v = settlingVelocity_m_per_s(1000.0, 2.65);
  // Far below Stokes (which ignores inertia) and a fixed point of the drag law within the stop rule.
  EXPECT_LT(v, 0.5 * stokesVelocity_m_per_s(1000.0, 2.65));
  const double re = d_m * v * 846776.5;
  ASSERT_GT(re, 0.3);
  const double cd = 24.0 / re + 3.0 / std::sqrt(re) + 0.34;
  const double implied = std::sqrt((2650.0 * 39.224 - 39153.395) * d_m / (2994.6 * cd));
  EXPECT_NEAR(v, implied, 2.0 * kDragConvergence * implied);
  // Terminal velocity of 1 mm quartz sand in water is about 0.15 m/s.
  EXPECT_GT(v, 0.10);
  EXPECT_LT(v, 0.20);
}

TEST(SettlingVelocity, FlocculatesStormwaterParticlesUpToTwentyMicrometresOnly) {
  struct Case {
    const char* what;
    double diameter_um;
    bool sand;
    bool flocculation;
    bool expectFloc;
  };
  const Case cases[] = {
      {"20 um stormwater, flocculation on", 20.0, false, true, true},
      {"21 um stormwater, flocculation on", 21.0, false, true, false},
      {"20 um winter sand, flocculation on", 20.0, true, true, false},
      {"20 um stormwater, flocculation off", 20.0, false, false, false},
      {"5 um stormwater, flocculation on", 5.0, false, true, true},
  };
  for (const Case& c : cases) {
    std::vector<ParticleClass> classes{{c.diameter_um, 100.0, 2.65, 0.0, c.sand}};
    computeSettlingVelocities(classes, c.flocculation);
    const double expected =
        c.expectFloc ? 0.00035 + 1.77e-6 * c.diameter_um : settlingVelocity_m_per_s(c.diameter_um, 2.65);
    EXPECT_NEAR(classes[0].settling_velocity_m_per_s, expected, expected * kRelativeTolerance) << c.what;
  }
  // The cases above can tell the two rules apart: at 20 um they differ by more than 5 %.
  EXPECT_GT(flocculatedVelocity_m_per_s(20.0), 1.05 * settlingVelocity_m_per_s(20.0, 2.65));
}

TEST(ParticleClasses, SplitTheCallersRowsIntoStormwaterAndWinterSand) {
  const float sg[] = {2.65f, 2.4f, 2.65f};
  const float size[] = {20.f, 75.f, 500.f};
  const float pct[] = {40.f, 60.f, 100.f};
  const auto classes = buildParticleClasses(sg, size, pct, 3, 2);
  ASSERT_EQ(classes.size(), 3u);
  EXPECT_FALSE(classes[0].winter_sand);
  EXPECT_FALSE(classes[1].winter_sand);
  EXPECT_TRUE(classes[2].winter_sand);
  EXPECT_DOUBLE_EQ(classes[1].specific_gravity, 2.4f);
  EXPECT_DOUBLE_EQ(classes[2].diameter_um, 500.0);
  EXPECT_TRUE(buildParticleClasses(sg, size, pct, 0, 0).empty());
  EXPECT_TRUE(buildParticleClasses(sg, size, pct, 3, 9)[2].winter_sand == false);
}
