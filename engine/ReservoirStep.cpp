#include "engine/ReservoirStep.h"

#include <cmath>

namespace sedsim {
namespace {
constexpr double kDerivativeFactor = 0.8333333;  // d/dD of (x + D/2)^(5/3) = (5/6)(x + D/2)^(2/3)
constexpr double kNewtonStart = 1e-10;           // ft
constexpr int kMaxNewtonIterations = 21;
constexpr double kRelativeTolerance = 0.001;
} // namespace

double ReservoirStep::solveSubStep(double n, double w, double x, double h) {
    // Newton iteration on f(D) = D - a - b (x + D/2)^(5/3).
    const double a = n * h;
    const double b = w * h;
    double d = kNewtonStart;
    for (int it = 0; it < kMaxNewtonIterations; ++it) {
        const double base = x + d / 2;
        if (base <= 0) {
            const double ratio = -a / b;
            return ratio <= 0 ? -x : (std::pow(ratio, 0.6) - x) * 0.5;
        }
        // base^(5/3) = base x base^(2/3): one power per iteration, taken through exp and log (this loop
        // runs for every wet sub-area step of a multi-decade record).
        const double twoThirds = std::exp(std::log(base) * (2.0 / 3.0));
        const double f = d - a - b * base * twoThirds;
        const double fPrime = 1 - b * kDerivativeFactor * twoThirds;
        const double next = d - f / fPrime;
        const bool converged = it > 0 && std::fabs(next - d) <= kRelativeTolerance * std::fabs(d);
        d = next;
        if (converged) break;
    }
    return d;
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
    // Richardson extrapolation over h, h/2, h/4, h/8 (error of order h^2, h^4, h^6).
    const double r1 = change(1);
    const double e1 = r1;
    const double r2 = change(2);
    const double e2 = (4 * r2 - r1) / 3;
    if (std::fabs(e2 - e1) <= kRelativeTolerance * std::fabs(e1)) return e2;
    const double r4 = change(4);
    const double e3 = (4 * r4 - r2) / 3;
    const double e4 = (16 * e3 - e2) / 15;
    if (std::fabs(e4 - e3) <= kRelativeTolerance * std::fabs(e4)) return e4;
    const double r8 = change(8);
    return (((4 * r8 - r4) * 16 / 3 - e3) * 64 / 15 - e4) / 63;
}

} // namespace sedsim
