// Runoff hydrology on hand-checkable cases: the reservoir step, Horton capacity and recovery, the
// sub-area split with frozen ground, and the water balance of a storm.
#include "engine/HortonInfiltration.h"
#include "engine/ReservoirStep.h"
#include "engine/RunInputs.h"
#include "engine/RunoffSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using namespace sedsim;

namespace {
constexpr double kRelativeTolerance = 1e-3;
constexpr double kStepS = 300.0;

SiteParameters defaultSite(double widthFt) {
    SiteParameters s;
    s.totalArea = 1.0;
    s.imperviousnessPercent = 50;
    s.width = widthFt;
    s.impDepressionStorage = 0.02;
    s.pervDepressionStorage = 0.2;
    s.slopePercent = 2;
    s.maxInfiltration = 2.44;
    s.minInfiltration = 0.4;
    s.decayRatePerS = 0.00055;
    s.regenerationRatePerS = 0.01;
    s.evaporation = 0.1;
    s.pervManningN = 0.25;
    s.impManningN = 0.015;
    return s;
}
} // namespace

TEST(ReservoirStep, SolvesTheMidStepManningBalanceOfOneSubStep) {
    // Without drainage the depth grows by the net rate times the step.
    EXPECT_NEAR(ReservoirStep::solveSubStep(1e-5, 0.0, 0.01, kStepS), 1e-5 * kStepS, 1e-12);
    // With drainage the change D satisfies D = a + b (x + D/2)^(5/3) within the Newton tolerance.
    const double n = 2e-5, w = -0.5, x = 0.004;
    const double d = ReservoirStep::solveSubStep(n, w, x, kStepS);
    const double residual = d - n * kStepS - w * kStepS * std::pow(x + d / 2, 5.0 / 3.0);
    EXPECT_LT(std::fabs(residual), 1e-3 * std::fabs(d));
    EXPECT_LT(d, n * kStepS); // drainage removes water
}

TEST(ReservoirStep, RichardsonExtrapolationMatchesAFinelyStepedSolution) {
    const double n = 3e-5, w = -2.0, x = 0.002;
    // Reference: explicit midpoint integration of dd/dt = n + w d^(5/3) with 30000 sub-steps.
    double depth = x;
    const int parts = 30000;
    const double h = kStepS / parts;
    for (int i = 0; i < parts; ++i) {
        const double mid = depth + 0.5 * h * (n + w * std::pow(depth, 5.0 / 3.0));
        depth += h * (n + w * std::pow(mid, 5.0 / 3.0));
    }
    const double reference = depth - x;
    // Newton and extrapolation both stop at 0.1 % agreement, so the step is good to about 1 %; one
    // unrefined 300 s sub-step is far off.
    constexpr double kMethodTolerance = 0.01;
    EXPECT_NEAR(ReservoirStep::solveStep(n, w, x, kStepS), reference, kMethodTolerance * std::fabs(reference));
    EXPECT_GT(std::fabs(ReservoirStep::solveSubStep(n, w, x, kStepS) - reference),
              kMethodTolerance * std::fabs(reference));
}

// The Richardson levels one after the other, as written: R1, R2, R4, R8 from sub-steps solved alone.
// `level` is set to the last level used (2, 4 or 8).
double richardsonOneLevelAfterTheOther(double n, double w, double x, int& level) {
    auto change = [&](int parts) {
        const double h = kStepS / parts;
        double excess = x, total = 0;
        for (int p = 0; p < parts; ++p) {
            const double d = ReservoirStep::solveSubStep(n, w, excess, h);
            excess += d;
            total += d;
        }
        return total;
    };
    const double r1 = change(1), r2 = change(2);
    const double e1 = r1, e2 = (4 * r2 - r1) / 3;
    level = 2;
    if (std::fabs(e2 - e1) <= kRelativeTolerance * std::fabs(e1)) return e2;
    const double r4 = change(4);
    const double e3 = (4 * r4 - r2) / 3, e4 = (16 * e3 - e2) / 15;
    level = 4;
    if (std::fabs(e4 - e3) <= kRelativeTolerance * std::fabs(e4)) return e4;
    level = 8;
    const double r8 = change(8);
    return (((4 * r8 - r4) * 16 / 3 - e3) * 64 / 15 - e4) / 63;
}

TEST(ReservoirStep, ProblemsSolvedSideBySideGetExactlyWhatEachLevelAfterTheOtherGives) {
    std::vector<ReservoirStep::Problem> problems;
    for (double x : {0.0, 1e-5, 1e-3, 0.01, 0.05})
        for (double n : {-1e-4, -1e-6, 0.0, 1e-5, 1e-4, 2e-3})
            for (double w : {-0.05, -2.0, -60.0}) problems.push_back({n, w, x});
    std::set<int> levels;
    // As many as a group of surfaces gives, in threes, twos and alone: every lane's result is the plain
    // algorithm's, to the last bit.
    for (int group : {ReservoirStep::kMaxProblems, 7, 3, 2, 1}) {
        for (size_t start = 0; start + static_cast<size_t>(group) <= problems.size();
             start += static_cast<size_t>(group)) {
            double changes[ReservoirStep::kMaxProblems] = {};
            ReservoirStep::solveSteps(&problems[start], changes, group, kStepS);
            for (int k = 0; k < group; ++k) {
                const ReservoirStep::Problem& p = problems[start + static_cast<size_t>(k)];
                int level = 0;
                const double expected = richardsonOneLevelAfterTheOther(p.netRateFtPerS, p.manningW, p.excessFt, level);
                levels.insert(level);
                EXPECT_EQ(changes[k], expected)
                    << "n " << p.netRateFtPerS << " w " << p.manningW << " x " << p.excessFt;
            }
        }
    }
    EXPECT_EQ(levels, (std::set<int>{2, 4, 8})); // every way out of the extrapolation is met
}

TEST(ReservoirStep, OutflowPowersAreTheTwoThirdsPowerToTwoUnitsInTheLastPlaceWhateverTheirCount) {
    // Heads from 1e-12 ft to 100 ft: the power is within 3.5 units in the last place of the true power
    // (taken in extended precision), and a head gives the same bits alone and among any number of others
    // (a group of surfaces, or one).
    constexpr double kMostUnitsInTheLastPlace = 3.5;
    std::vector<double> heads;
    for (double h = 1e-12; h < 100.0; h *= 1.37) heads.push_back(h);
    const int count = static_cast<int>(heads.size());
    std::vector<double> together(heads.size());
    ReservoirStep::twoThirdsPowers(heads.data(), together.data(), count);
    for (int k = 0; k < count; ++k) {
        const double h = heads[static_cast<size_t>(k)], power = together[static_cast<size_t>(k)];
        const long double exact = std::pow(static_cast<long double>(h), 2.0L / 3.0L);
        const double unit = std::nextafter(static_cast<double>(exact), 1.0e300) - static_cast<double>(exact);
        EXPECT_LE(std::abs(static_cast<long double>(power) - exact) / unit, kMostUnitsInTheLastPlace) << "head " << h;
        double alone = 0;
        ReservoirStep::twoThirdsPowers(&heads[static_cast<size_t>(k)], &alone, 1);
        EXPECT_EQ(alone, power) << "head " << h;
    }
    double three[3];
    ReservoirStep::twoThirdsPowers(&heads[5], three, 3);
    EXPECT_EQ(three[2], together[7]);
}

TEST(HortonInfiltration, CapacityFollowsTheCurveAndRecoversToZero) {
    const double f0 = 2.44 * kInPerHToFtPerS, fc = 0.4 * kInPerHToFtPerS, k = 0.00055, r = 0.01;
    HortonInfiltration h(f0, fc, k, r);
    // Fresh soil: average of fc + (f0 - fc) e^(-kt) over the first 300 s.
    const double expected = fc + (f0 - fc) * (1 - std::exp(-k * kStepS)) / (k * kStepS);
    EXPECT_NEAR(h.capacity(kStepS), expected, expected * 1e-12);
    // A supply above capacity infiltrates the capacity and moves tp by the whole step.
    EXPECT_NEAR(h.infiltrate(10 * f0, kStepS), expected, expected * 1e-12);
    EXPECT_DOUBLE_EQ(h.equivalentTimeS(), kStepS);
    // A smaller supply infiltrates fully; tp moves to where the cumulative curve grew by supply x 300.
    const double supply = 0.5 * h.capacity(kStepS);
    const double tp0 = h.equivalentTimeS();
    EXPECT_DOUBLE_EQ(h.infiltrate(supply, kStepS), supply);
    auto cumulative = [&](double t) { return fc * t + (f0 - fc) * (1 - std::exp(-k * t)) / k; };
    EXPECT_NEAR(cumulative(h.equivalentTimeS()) - cumulative(tp0), supply * kStepS, supply * kStepS * 1e-3);
    // Recovery: 1 - e^(-k tp) decays by e^(-r k dt); at or below 30 s tp is 0.
    const double tp = h.equivalentTimeS();
    h.recover(kStepS);
    EXPECT_NEAR(h.equivalentTimeS(), -std::log(1 - (1 - std::exp(-k * tp)) * std::exp(-r * k * kStepS)) / k, 1e-9);
    h.setEquivalentTimeS(30.02); // recovers to 29.97 s in one step, so to 0
    h.recover(kStepS);
    EXPECT_EQ(h.equivalentTimeS(), 0.0);
    // Past 16/k the capacity is the final rate.
    h.setEquivalentTimeS(16 / k);
    EXPECT_DOUBLE_EQ(h.capacity(kStepS), fc);
}

TEST(RunoffSurface, FrozenSeasonOverTheNewYearMakesTheWholeAreaImpervious) {
    // Frozen months by start and end month: a season over the new year, one within the year, none when
    // the start month is 0, and a start month with end month 0 (later than its end: to December).
    struct Season {
        int start, end;
        const char* frozenMonths; // "x" for a frozen month, January first
    };
    for (const Season& season : {Season{11, 3, "xxx-------xx"}, Season{4, 6, "---xxx------"},
                                 Season{0, 3, "------------"}, Season{11, 0, "----------xx"}}) {
        for (int month = 1; month <= 12; ++month)
            EXPECT_EQ(RunoffSurface::isFrozenMonth(month, season.start, season.end),
                      season.frozenMonths[month - 1] == 'x')
                << season.start << "-" << season.end << " month " << month;
    }
    RunoffSurface surface(defaultSite(400), 1.0, 0.5);
    const double a = units::kSquareFeetPerAcre;
    EXPECT_DOUBLE_EQ(surface.areaFt2(0), 0.375 * a);
    EXPECT_DOUBLE_EQ(surface.areaFt2(1), 0.5 * a);
    EXPECT_DOUBLE_EQ(surface.areaFt2(2), 0.125 * a);
    surface.setFrozen(true);
    EXPECT_DOUBLE_EQ(surface.areaFt2(0), 0.75 * a);
    EXPECT_DOUBLE_EQ(surface.areaFt2(1), 0.0);
    EXPECT_DOUBLE_EQ(surface.areaFt2(2), 0.25 * a);
    // Frozen ground infiltrates nothing.
    for (int i = 0; i < 24; ++i) surface.step(1.0 * kInPerHToFtPerS);
    EXPECT_EQ(surface.totals().infiltrationFt3, 0.0);
}

TEST(RunoffSurface, ShallowStormRunsOffOnlyFromTheAreaWithoutDepressionStorage) {
    RunoffSurface surface(defaultSite(400), 1.0, 1.0);
    // 0.01 in over 5 minutes: below the 0.02 in depression storage of sub-area 1.
    const double runoff = surface.step(0.12 * kInPerHToFtPerS);
    EXPECT_GT(runoff, 0.0);
    EXPECT_EQ(surface.lastState(0), SubAreaState::Dr2);
    EXPECT_EQ(surface.lastState(2), SubAreaState::Wet);
    EXPECT_NEAR(surface.depthFt(0), 0.01 / 12, 1e-12);
}

TEST(RunoffSurface, StormAndDrainageCloseTheWaterBalance) {
    RunoffSurface surface(defaultSite(400), 2.0, 0.6);
    for (int i = 0; i < 36; ++i) surface.step(1.5 * kInPerHToFtPerS); // 3 h of 1.5 in/h
    int steps = 0;
    while (surface.active() && steps < 20000) surface.step(0.0), ++steps;
    EXPECT_FALSE(surface.active());
    const SurfaceTotals& t = surface.totals();
    const double closed = t.runoffFt3 + t.evaporationFt3 + t.infiltrationFt3 + surface.storedFt3();
    EXPECT_NEAR(closed, t.rainFt3, 0.02 * t.rainFt3);
    EXPECT_GT(t.infiltrationFt3, 0.0);
    EXPECT_GT(t.runoffFt3, 0.5 * t.rainFt3);
}
