#include "engine/ReservoirStep.h"

#include <cmath>

namespace sedsim {
namespace {
constexpr double kDerivativeFactor = 0.8333333;  // d/dD of (x + D/2)^(5/3) = (5/6)(x + D/2)^(2/3)
constexpr double kNewtonStart = 1e-10;           // ft
constexpr int kMaxNewtonIterations = 21;
constexpr double kRelativeTolerance = 0.001;

// One sub-step's Newton iteration on f(D) = D - a - b (x + D/2)^(5/3), a = n h, b = W h.
struct SubStepSolve {
    double a, b, x;
    double d = kNewtonStart;
    int iterations = 0;
    bool done = false;

    SubStepSolve(double n, double w, double excess, double h) : a(n * h), b(w * h), x(excess) {}

    void iterate() {
        const double base = x + d / 2;
        if (base <= 0) {
            const double ratio = -a / b;
            d = ratio <= 0 ? -x : (std::pow(ratio, 0.6) - x) * 0.5;
            done = true;
            return;
        }
        // base^(5/3) = base x base^(2/3): one power per iteration, taken through exp and log (this loop
        // runs for every wet sub-area step of a multi-decade record).
        const double twoThirds = std::exp(std::log(base) * (2.0 / 3.0));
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
template <int N>
void solveSideBySide(SubStepSolve (&solves)[N]) {
    bool pending = true;
    while (pending) {
        pending = false;
        for (SubStepSolve& s : solves) {
            if (s.done) continue;
            s.iterate();
            pending = pending || !s.done;
        }
    }
}
} // namespace

double ReservoirStep::solveSubStep(double n, double w, double x, double h) {
    SubStepSolve solve[1] = {SubStepSolve(n, w, x, h)};
    solveSideBySide(solve);
    return solve[0].d;
}

double ReservoirStep::solveStep(double n, double w, double x, double stepS) {
    // The depth change over the step with `parts` equal sub-steps.
    auto change = [&](int parts) {
        const double h = stepS / parts;
        double excess = x;
        double total = 0;
        for (int p = 0; p < parts; ++p) {
            const double d = solveSubStep(n, w, excess, h);
            excess += d;
            total += d;
        }
        return total;
    };
    // Richardson extrapolation over h, h/2, h/4, h/8 (error of order h^2, h^4, h^6). The first two
    // sub-steps of the quarter steps are solved beside those of the whole and half steps (most steps need
    // them); each level's result is the one the levels alone give.
    const double h1 = stepS / 1, h2 = stepS / 2, h4 = stepS / 4;
    SubStepSolve first[3] = {SubStepSolve(n, w, x, h1), SubStepSolve(n, w, x, h2), SubStepSolve(n, w, x, h4)};
    solveSideBySide(first);
    double excess2 = x, total2 = 0, excess4 = x, total4 = 0;
    excess2 += first[1].d;
    total2 += first[1].d;
    excess4 += first[2].d;
    total4 += first[2].d;
    SubStepSolve second[2] = {SubStepSolve(n, w, excess2, h2), SubStepSolve(n, w, excess4, h4)};
    solveSideBySide(second);
    total2 += second[0].d;
    excess4 += second[1].d;
    total4 += second[1].d;

    const double r1 = first[0].d;
    const double e1 = r1;
    const double r2 = total2;
    const double e2 = (4 * r2 - r1) / 3;
    if (std::fabs(e2 - e1) <= kRelativeTolerance * std::fabs(e1)) return e2;
    for (int p = 2; p < 4; ++p) {
        const double d = solveSubStep(n, w, excess4, h4);
        excess4 += d;
        total4 += d;
    }
    const double r4 = total4;
    const double e3 = (4 * r4 - r2) / 3;
    const double e4 = (16 * e3 - e2) / 15;
    if (std::fabs(e4 - e3) <= kRelativeTolerance * std::fabs(e4)) return e4;
    const double r8 = change(8);
    return (((4 * r8 - r4) * 16 / 3 - e3) * 64 / 15 - e4) / 63;
}

} // namespace sedsim
