#include "engine/ReservoirStep.h"
#include "engine/VectorLanes.h"

#include <cmath>
#include <cstdint>

namespace sedsim {
namespace {
constexpr double kDerivativeFactor = 0.8333333; // d/dD of (x + D/2)^(5/3) = (5/6)(x + D/2)^(2/3)
constexpr double kNewtonStart = 1e-10;          // ft
constexpr int kMaxNewtonIterations = 21;
constexpr double kRelativeTolerance = 0.001;

// The Newton iterations of many sub-steps run side by side in vectors (VectorLanes.h), each lane one
// sub-step taking exactly the iterations it would take alone, so a sub-step gives the same bits alone,
// beside others, and on any machine.
using namespace lanes;

// base^(2/3) for base > 0 as base x base^(-1/3), the inverse cube root by Newton's iteration
// y <- y (4 - base y^3) / 3 (quadratic, multiplications only) from a seed read off the exponent and
// mantissa bits: bits(y) ~ (4/3)(1023 - 0.05) 2^52 - bits(base)/3, within 3.5 %. Four iterations bring
// that to rounding: the power is within 3.1 units in the last place of the true power over the depths of
// a surface (1e-14 to 1000 ft, against extended precision), where exp(log(base) x 2/3) is off by up to 20.
constexpr int kCubeRootIterations = 4;
constexpr double kSeedBitsHigh = 0x1p40 * (4.0 / 3.0) * (1023 - 0.05); // seed bits >> 12, as a number
[[gnu::always_inline]] inline Lanes twoThirdsPower(Lanes base) {
    const LaneBits bits = reinterpret_cast<LaneBits>(base);
    // bits >> 12 fits the mantissa of 2^52: read as a number exactly, and the seed back the same way.
    const Lanes high = reinterpret_cast<Lanes>((bits >> 12) | 0x4330000000000000) - 0x1p52;
    const Lanes seedHigh = kSeedBitsHigh - high * (1.0 / 3.0);
    Lanes y = reinterpret_cast<Lanes>((reinterpret_cast<LaneBits>(seedHigh + 0x1p52) & 0xfffffffffffff) << 12);
    for (int i = 0; i < kCubeRootIterations; ++i) y = y * (4.0 - base * y * y * y) * (1.0 / 3.0);
    return base * y;
}

// Sub-steps solved side by side: a = n h, b = W h, x per lane; d the result.
struct SubSteps {
    static constexpr int kCapacity = 3 * ReservoirStep::kMaxProblems;
    static constexpr int kVectors = (kCapacity + kLanes - 1) / kLanes;
    alignas(sizeof(Lanes)) double a[kVectors * kLanes], b[kVectors * kLanes], x[kVectors * kLanes],
        d[kVectors * kLanes];
    int count = 0;

    // Adds the sub-step of `h` seconds from `excess` with net rate `n` and Manning constant `w`.
    void add(double n, double w, double excess, double h) {
        a[count] = n * h;
        b[count] = w * h;
        x[count] = excess;
        ++count;
    }
};

// A lane whose x + D/2 is not above 0: the outflow term is taken at the depth the inflow alone would
// hold, and the solve ends there.
double depthChangeWithoutBase(double a, double b, double x) {
    const double ratio = -a / b;
    return ratio <= 0 ? -x : (std::pow(ratio, 0.6) - x) * 0.5;
}

// Newton's iteration on f(D) = D - a - b (x + D/2)^(5/3) from D = 1e-10, stopping when
// |D_new - D| <= 0.001 |D| (never on the first iteration) or after 21 iterations. The vectors take
// their iterations in turn, so that one vector's chain of operations overlaps the others'.
SEDSIM_PER_PROCESSOR
void solve(SubSteps& s) {
    double* const a = s.a;
    double* const b = s.b;
    double* const x = s.x;
    const int count = s.count;
    constexpr int kVectors = SubSteps::kVectors;
    const int vectors = (count + kLanes - 1) / kLanes;
    Lanes d_[kVectors];
    LaneBits done[kVectors];
    for (int v = 0; v < vectors; ++v) {
        d_[v] = Lanes{} + kNewtonStart;
        done[v] = kNoLanes;
        for (int l = 0; l < kLanes; ++l) {
            if (v * kLanes + l < count) continue;
            // Padding: a finished lane of harmless numbers.
            a[v * kLanes + l] = b[v * kLanes + l] = 0;
            x[v * kLanes + l] = 1;
            done[v][l] = -1;
        }
    }
    for (int iteration = 0; iteration < kMaxNewtonIterations; ++iteration) {
        bool pending = false;
        for (int v = 0; v < vectors; ++v) {
            if (allLanes(done[v])) continue;
            const Lanes av = load(a + v * kLanes), bv = load(b + v * kLanes), xv = load(x + v * kLanes);
            const Lanes dv = d_[v];
            const Lanes base = xv + dv / 2;
            Lanes kept = dv;
            const LaneBits noBase = (base <= 0) & ~done[v];
            if (anyLane(noBase)) {
                for (int l = 0; l < kLanes; ++l)
                    if (noBase[l]) kept[l] = depthChangeWithoutBase(av[l], bv[l], xv[l]);
                done[v] |= noBase;
            }
            const Lanes twoThirds = twoThirdsPower(base);
            const Lanes f = dv - av - bv * base * twoThirds;
            const Lanes fPrime = 1 - bv * kDerivativeFactor * twoThirds;
            const Lanes next = dv - f / fPrime;
            const LaneBits converged =
                iteration > 0 ? absolute(next - dv) <= kRelativeTolerance * absolute(dv) : kNoLanes;
            d_[v] = done[v] ? kept : next;
            done[v] |= converged;
            pending = pending || !allLanes(done[v]);
        }
        if (!pending) break;
    }
    for (int v = 0; v < vectors; ++v) store(s.d + v * kLanes, d_[v]);
}

// bases^(2/3) in vectors, the last one padded with 1s.
SEDSIM_PER_PROCESSOR
void powersSideBySide(const double* bases, double* powers, int count) {
    for (int first = 0; first < count; first += kLanes) {
        Lanes base = Lanes{} + 1.0;
        for (int l = 0; l < kLanes && first + l < count; ++l) base[l] = bases[first + l];
        const Lanes power = twoThirdsPower(base);
        for (int l = 0; l < kLanes && first + l < count; ++l) powers[first + l] = power[l];
    }
}

// A Richardson level's progress: the excess its sub-steps have reached and the change so far.
struct Level {
    double excess = 0, total = 0;
};

// Takes `parts` further sub-steps of length `h` for every open problem, their solves side by side, each
// from the excess its level has reached.
void advanceOpenLevels(const ReservoirStep::Problem* problems, const bool* open, int count, Level* levels, double h,
                       int parts) {
    for (int part = 0; part < parts; ++part) {
        SubSteps lanes;
        for (int i = 0; i < count; ++i)
            if (open[i]) lanes.add(problems[i].netRateFtPerS, problems[i].manningW, levels[i].excess, h);
        solve(lanes);
        int lane = 0;
        for (int i = 0; i < count; ++i) {
            if (!open[i]) continue;
            levels[i].excess += lanes.d[lane];
            levels[i].total += lanes.d[lane];
            ++lane;
        }
    }
}
} // namespace

double ReservoirStep::solveSubStep(double n, double w, double x, double h) {
    SubSteps lanes;
    lanes.add(n, w, x, h);
    solve(lanes);
    return lanes.d[0];
}

void ReservoirStep::twoThirdsPowers(const double* bases, double* powers, int count) {
    powersSideBySide(bases, powers, count);
}

double ReservoirStep::solveStep(double n, double w, double x, double stepS) {
    const Problem problem{n, w, x};
    double change = 0;
    solveSteps(&problem, &change, 1, stepS);
    return change;
}

// Richardson extrapolation over h, h/2, h/4, h/8 (error of order h^2, h^4, h^6), with R_p the change
// over p equal sub-steps, each sub-step starting from the excess the previous one left. The sub-steps
// of every level and problem that can be solved at the same time are solved side by side: the first
// sub-steps of R1, R2 and R4 (most steps need R4), then the second ones of R2 and R4, then the rest of
// R4 and, where asked for, R8. Each result is the one the levels alone give.
void ReservoirStep::solveSteps(const Problem* problems, double* changes, int count, double stepS) {
    const double h1 = stepS / 1, h2 = stepS / 2, h4 = stepS / 4, h8 = stepS / 8;
    Level r2[kMaxProblems], r4[kMaxProblems];
    double r1[kMaxProblems] = {}, e2[kMaxProblems] = {};
    bool open[kMaxProblems] = {};

    SubSteps first;
    for (int i = 0; i < count; ++i) {
        const Problem& p = problems[i];
        first.add(p.netRateFtPerS, p.manningW, p.excessFt, h1);
        first.add(p.netRateFtPerS, p.manningW, p.excessFt, h2);
        first.add(p.netRateFtPerS, p.manningW, p.excessFt, h4);
    }
    solve(first);
    for (int i = 0; i < count; ++i) {
        const Problem& p = problems[i];
        r1[i] = first.d[3 * i];
        r2[i].excess = p.excessFt;
        r2[i].excess += first.d[3 * i + 1];
        r2[i].total += first.d[3 * i + 1];
        r4[i].excess = p.excessFt;
        r4[i].excess += first.d[3 * i + 2];
        r4[i].total += first.d[3 * i + 2];
    }
    SubSteps second;
    for (int i = 0; i < count; ++i) {
        const Problem& p = problems[i];
        second.add(p.netRateFtPerS, p.manningW, r2[i].excess, h2);
        second.add(p.netRateFtPerS, p.manningW, r4[i].excess, h4);
    }
    solve(second);
    int openCount = 0;
    for (int i = 0; i < count; ++i) {
        r2[i].total += second.d[2 * i];
        r4[i].excess += second.d[2 * i + 1];
        r4[i].total += second.d[2 * i + 1];
        const double e1 = r1[i];
        e2[i] = (4 * r2[i].total - r1[i]) / 3;
        open[i] = !(std::fabs(e2[i] - e1) <= kRelativeTolerance * std::fabs(e1));
        if (!open[i]) changes[i] = e2[i];
        openCount += open[i] ? 1 : 0;
    }
    if (openCount == 0) return;

    // The last two quarter steps of the problems still open.
    advanceOpenLevels(problems, open, count, r4, h4, 2);
    double e3[kMaxProblems] = {}, e4[kMaxProblems] = {};
    Level r8[kMaxProblems];
    openCount = 0;
    for (int i = 0; i < count; ++i) {
        if (!open[i]) continue;
        e3[i] = (4 * r4[i].total - r2[i].total) / 3;
        e4[i] = (16 * e3[i] - e2[i]) / 15;
        open[i] = !(std::fabs(e4[i] - e3[i]) <= kRelativeTolerance * std::fabs(e4[i]));
        if (!open[i]) changes[i] = e4[i];
        r8[i].excess = problems[i].excessFt;
        openCount += open[i] ? 1 : 0;
    }
    if (openCount == 0) return;

    // Eighth steps for the problems still open; the last level is always taken.
    advanceOpenLevels(problems, open, count, r8, h8, 8);
    for (int i = 0; i < count; ++i)
        if (open[i]) changes[i] = (((4 * r8[i].total - r4[i].total) * 16 / 3 - e3[i]) * 64 / 15 - e4[i]) / 63;
}

} // namespace sedsim
