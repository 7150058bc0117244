#include "engine/ReservoirStep.h"

#include <cmath>

namespace sedsim {
namespace {
constexpr double kDerivativeFactor = 0.8333333; // d/dD of (x + D/2)^(5/3) = (5/6)(x + D/2)^(2/3)
constexpr double kNewtonStart = 1e-10;          // ft
constexpr int kMaxNewtonIterations = 21;
constexpr double kRelativeTolerance = 0.001;
// Within this relative change of the base, base^(2/3) follows the last power by the binomial series
// (1 + r)^(2/3) = 1 + 2/3 r - 1/9 r^2 + 4/81 r^3 - 7/243 r^4 + 14/729 r^5, whose next term stays below
// 2e-20 relative: the power agrees with exp and log to rounding.
constexpr double kSeriesRatioLimit = 1e-3;

// One sub-step's Newton iteration on f(D) = D - a - b (x + D/2)^(5/3), a = n h, b = W h.
struct SubStepSolve {
    double a, b, x;
    double d = kNewtonStart;
    int iterations = 0;
    bool done = false;
    double lastBase = 0, lastPower = 0; // the last iteration's x + D/2 and its 2/3 power

    SubStepSolve() : a(0), b(0), x(0) {}
    SubStepSolve(double n, double w, double excess, double h) : a(n * h), b(w * h), x(excess) {}

    // base^(2/3) through exp and log: one power per iteration (this loop runs for every wet sub-area step
    // of a multi-decade record); base^(5/3) = base x base^(2/3).
    static double twoThirdsPower(double base) { return std::exp(std::log(base) * (2.0 / 3.0)); }

    // The first iteration's x + D/2, the same for every sub-step length from the same excess.
    double firstBase() const { return x + kNewtonStart / 2; }

    // One iteration; `firstPower`, when not negative, is twoThirdsPower(firstBase()) already taken.
    void iterate(double firstPower = -1) {
        const double base = x + d / 2;
        if (base <= 0) {
            const double ratio = -a / b;
            d = ratio <= 0 ? -x : (std::pow(ratio, 0.6) - x) * 0.5;
            done = true;
            return;
        }
        double twoThirds;
        const double r = iterations > 0 ? (base - lastBase) / lastBase : 1.0;
        if (std::fabs(r) <= kSeriesRatioLimit) {
            // Newton's later iterations move D by little: the power follows by the series.
            twoThirds =
                lastPower * (1 + r * (2.0 / 3 + r * (-1.0 / 9 + r * (4.0 / 81 + r * (-7.0 / 243 + r * (14.0 / 729))))));
        } else {
            twoThirds = iterations == 0 && firstPower >= 0 ? firstPower : twoThirdsPower(base);
        }
        lastBase = base;
        lastPower = twoThirds;
        const double f = d - a - b * base * twoThirds;
        const double fPrime = 1 - b * kDerivativeFactor * twoThirds;
        const double next = d - f / fPrime;
        const bool converged = iterations > 0 && std::fabs(next - d) <= kRelativeTolerance * std::fabs(d);
        d = next;
        ++iterations;
        done = converged || iterations >= kMaxNewtonIterations;
    }
};

// Iterates independent solves side by side until each is done. Each solve takes exactly the steps it
// would take alone; side by side, the processor overlaps one solve's exp and log with another's.
void solveSideBySide(SubStepSolve* solves, int count) {
    bool pending = true;
    while (pending) {
        pending = false;
        for (int k = 0; k < count; ++k) {
            SubStepSolve& s = solves[k];
            if (s.done) continue;
            s.iterate();
            pending = pending || !s.done;
        }
    }
}
// A Richardson level's progress: the excess its sub-steps have reached and the change so far.
struct Level {
    double excess = 0, total = 0;
};

// Takes `parts` further sub-steps of length `h` for every open problem, their solves side by side, each
// from the excess its level has reached.
void advanceOpenLevels(const ReservoirStep::Problem* problems, const bool* open, int count, Level* levels, double h,
                       int parts, SubStepSolve* lanes) {
    for (int part = 0; part < parts; ++part) {
        int lane = 0;
        for (int i = 0; i < count; ++i)
            if (open[i])
                lanes[lane++] = SubStepSolve(problems[i].netRateFtPerS, problems[i].manningW, levels[i].excess, h);
        solveSideBySide(lanes, lane);
        lane = 0;
        for (int i = 0; i < count; ++i) {
            if (!open[i]) continue;
            levels[i].excess += lanes[lane].d;
            levels[i].total += lanes[lane].d;
            ++lane;
        }
    }
}
} // namespace

double ReservoirStep::solveSubStep(double n, double w, double x, double h) {
    SubStepSolve solve(n, w, x, h);
    solveSideBySide(&solve, 1);
    return solve.d;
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
    SubStepSolve lanes[3 * kMaxProblems] = {};
    Level r2[kMaxProblems], r4[kMaxProblems];
    double r1[kMaxProblems] = {}, e2[kMaxProblems] = {};
    bool open[kMaxProblems] = {};

    for (int i = 0; i < count; ++i) {
        const Problem& p = problems[i];
        lanes[3 * i] = SubStepSolve(p.netRateFtPerS, p.manningW, p.excessFt, h1);
        lanes[3 * i + 1] = SubStepSolve(p.netRateFtPerS, p.manningW, p.excessFt, h2);
        lanes[3 * i + 2] = SubStepSolve(p.netRateFtPerS, p.manningW, p.excessFt, h4);
    }
    // The three start from the same excess and the same D: their first iteration takes one power.
    for (int i = 0; i < count; ++i) {
        const double base = lanes[3 * i].firstBase();
        if (!(base > 0)) continue; // the solve's own first iteration deals with it
        const double power = SubStepSolve::twoThirdsPower(base);
        for (int j = 3 * i; j < 3 * i + 3; ++j) lanes[j].iterate(power);
    }
    solveSideBySide(lanes, 3 * count);
    for (int i = 0; i < count; ++i) {
        const Problem& p = problems[i];
        r1[i] = lanes[3 * i].d;
        r2[i].excess = p.excessFt;
        r2[i].excess += lanes[3 * i + 1].d;
        r2[i].total += lanes[3 * i + 1].d;
        r4[i].excess = p.excessFt;
        r4[i].excess += lanes[3 * i + 2].d;
        r4[i].total += lanes[3 * i + 2].d;
    }
    for (int i = 0; i < count; ++i) {
        const Problem& p = problems[i];
        lanes[2 * i] = SubStepSolve(p.netRateFtPerS, p.manningW, r2[i].excess, h2);
        lanes[2 * i + 1] = SubStepSolve(p.netRateFtPerS, p.manningW, r4[i].excess, h4);
    }
    solveSideBySide(lanes, 2 * count);
    int openCount = 0;
    for (int i = 0; i < count; ++i) {
        r2[i].total += lanes[2 * i].d;
        r4[i].excess += lanes[2 * i + 1].d;
        r4[i].total += lanes[2 * i + 1].d;
        const double e1 = r1[i];
        e2[i] = (4 * r2[i].total - r1[i]) / 3;
        open[i] = !(std::fabs(e2[i] - e1) <= kRelativeTolerance * std::fabs(e1));
        if (!open[i]) changes[i] = e2[i];
        openCount += open[i] ? 1 : 0;
    }
    if (openCount == 0) return;

    // The last two quarter steps of the problems still open.
    advanceOpenLevels(problems, open, count, r4, h4, 2, lanes);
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
    advanceOpenLevels(problems, open, count, r8, h8, 8, lanes);
    for (int i = 0; i < count; ++i)
        if (open[i]) changes[i] = (((4 * r8[i].total - r4[i].total) * 16 / 3 - e3[i]) * 64 / 15 - e4[i]) / 63;
}

} // namespace sedsim
