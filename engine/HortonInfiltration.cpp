#include "engine/HortonInfiltration.h"

#include <algorithm>
#include <cmath>

namespace sedsim {
namespace {
constexpr double kDecayTimes = 16.0;  // tmax = 16 / k
constexpr double kMaxExponent = 60.0; // exp(-k t) evaluated from min(k t, 60)
constexpr int kMaxNewtonIterations = 11;
constexpr double kTimeToleranceS = 0.3;     // s
constexpr double kFallbackAdvanceS = 270.0; // s, tp advance when the Newton iteration fails
constexpr double kRecoveredBelowS = 30.0;   // s: tp at or below this counts as fully recovered
} // namespace

HortonInfiltration::HortonInfiltration(double f0, double fc, double k, double r)
    : f0_(f0), fc_(fc), k_(k), r_(r), tmax_(kDecayTimes / k) {}

double HortonInfiltration::cumulative(double t) const {
    // Horton: F(t) = fc t + (f0 - fc)(1 - exp(-k t)) / k.
    return fc_ * t + (1 - std::exp(-std::min(k_ * t, kMaxExponent))) * (f0_ - fc_) / k_;
}

double HortonInfiltration::capacity(double dt) const {
    if (tp_ + dt < tmax_)
        return (dt * fc_ + (std::exp(-k_ * tp_) - std::exp(-k_ * (tp_ + dt))) * (f0_ - fc_) / k_) / dt;
    return fc_;
}

double HortonInfiltration::infiltrate(double supply, double dt) {
    if (supply <= 0) return 0;
    const double f = capacity(dt);
    if (tp_ + dt >= tmax_) tp_ = tmax_;
    if (supply >= f) {
        tp_ = std::min(tp_ + dt, tmax_);
        return f;
    }
    // Supply-limited: move tp to where the curve's cumulative infiltration grew by supply x dt
    // (Newton iteration on F(t) = G).
    const double target = supply * dt + cumulative(tp_);
    double t = tp_ + dt / 2;
    bool accepted = false;
    for (int it = 0; it < kMaxNewtonIterations; ++it) {
        const double decay = std::exp(-std::min(k_ * t, kMaxExponent));
        const double next = t - (cumulative(t) - target) / (decay * (f0_ - fc_) + fc_);
        const double change = next - t;
        t = std::max(next, tp_);
        if (std::fabs(change) <= kTimeToleranceS && tp_ < t && t < tp_ + dt) {
            accepted = true;
            break;
        }
    }
    tp_ = accepted ? std::min(t, tmax_) : std::min(tp_ + kFallbackAdvanceS, tmax_);
    if (tp_ + dt >= tmax_) tp_ = tmax_;
    return supply;
}

void HortonInfiltration::recover(double dt) {
    if (tp_ <= 0) return;
    // Recovery of the capacity: the cumulative deficit 1 - exp(-k tp) decays by exp(-r k dt).
    const double x = std::min(k_ * tp_, kMaxExponent);
    tp_ = -std::log(1 - (1 - std::exp(-x)) * std::exp(-r_ * k_ * dt)) / k_;
    if (tp_ <= kRecoveredBelowS) tp_ = 0;
}

} // namespace sedsim
