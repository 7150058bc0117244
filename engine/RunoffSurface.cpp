#include "engine/RunoffSurface.h"

#include "engine/ReservoirStep.h"
#include "engine/RunInputs.h"

#include <algorithm>
#include <cmath>

namespace sedsim {
namespace {
constexpr double kInPerHToFtPerS = 1.0 / 43200.0;            // (1/12 ft/in) / (3600 s/h)
constexpr double kInPerDayToFtPerS = 9.645062e-07;           // (1/12 ft/in) / (86400 s/day)
constexpr double kManningConstantUs = 1.486;                 // Manning's equation in US units
constexpr double kInchesPerFoot = 12.0;
constexpr double kImperviousWithStorageShare = 0.75;         // share of the impervious area with depression storage
constexpr double kSmallestAreaFt2 = 0.01;                    // ft2: smaller sub-areas are skipped
constexpr double kManningExponent = 5.0 / 3.0;
// ft: water above depression storage that no longer runs off. Manning's outflow drains that water only
// asymptotically; without evaporation to take the last of it, an event's runoff would never end (and
// with it the dry spell in which solids build up). 1e-7 ft is the depth 0.01 mm/day evaporates in a step.
constexpr double kLeastRunoffDepthFt = 1e-7;
constexpr int kImpervious = 0, kPervious = 1, kImperviousDirect = 2;
} // namespace

RunoffSurface::RunoffSurface(const SiteParameters& site, double areaAc, double imperviousFraction)
    : totalAreaFt2_(areaAc * units::kSquareFeetPerAcre), imperviousFraction_(imperviousFraction),
      widthFt_(site.width), slope_(site.slopePercent * 0.01), impN_(site.impManningN), pervN_(site.pervManningN),
      evaporationFtPerS_(site.evaporation * kInPerDayToFtPerS),
      horton_(site.maxInfiltration * kInPerHToFtPerS, site.minInfiltration * kInPerHToFtPerS, site.decayRatePerS,
              site.regenerationRatePerS) {
    storageFt_ = {site.impDepressionStorage / kInchesPerFoot, site.pervDepressionStorage / kInchesPerFoot, 0.0};
    splitArea();
}

void RunoffSurface::reset() {
    depth_ = {};
    horton_.reset();
    totals_ = {};
    lastState_.fill(SubAreaState::Dr1);
}

double RunoffSurface::manningConstant(double n, double areaFt2) const {
    // Manning sheet flow per unit area: q = (1.486/n) sqrt(S) W d^(5/3) / A.
    if (areaFt2 <= 0) return 0;
    return -(kManningConstantUs / n) * std::sqrt(slope_) * widthFt_ / areaFt2;
}

void RunoffSurface::splitArea() {
    const double f = frozen_ ? 1.0 : imperviousFraction_;
    area_[kImpervious] = kImperviousWithStorageShare * f * totalAreaFt2_;
    area_[kPervious] = (1 - f) * totalAreaFt2_;
    area_[kImperviousDirect] = (1 - kImperviousWithStorageShare) * f * totalAreaFt2_;
    const double wImp = manningConstant(impN_, area_[kImpervious] + area_[kImperviousDirect]);
    manningW_ = {wImp, manningConstant(pervN_, area_[kPervious]), wImp};
}

bool RunoffSurface::isFrozenMonth(int month, int startMonth, int endMonth) {
    if (startMonth <= 0) return false;
    if (startMonth <= endMonth) return month >= startMonth && month <= endMonth;
    return month >= startMonth || month <= endMonth;
}

void RunoffSurface::setFrozen(bool frozen) {
    if (frozen == frozen_) return;
    frozen_ = frozen;
    splitArea();
}

bool RunoffSurface::active() const {
    return depth_[0] > 0 || depth_[1] > 0 || depth_[2] > 0 || horton_.equivalentTimeS() > 0;
}

double RunoffSurface::storedFt3() const {
    return depth_[0] * area_[0] + depth_[1] * area_[1] + depth_[2] * area_[2];
}

double RunoffSurface::step(double i) {
    const double dt = kStepS;
    const double e = i > 0 ? 0.0 : evaporationFtPerS_;
    double runoffLps = 0;
    for (int k = 0; k < 3; ++k) {
        const double a = area_[k];
        if (a < kSmallestAreaFt2) continue;
        totals_.rainFt3 += i * a * dt;
        double depth = depth_[k];
        double loss = e;
        if (k == kPervious) {
            if (i > 0 || depth > 0) {
                loss = horton_.infiltrate(depth / dt + i - e, dt) + e;
            } else {
                horton_.recover(dt);
            }
        } else if (i <= 0 && depth <= 0) {
            continue;
        }
        const double ds = storageFt_[k];
        double x = depth - ds;
        double n = i - loss;
        SubAreaState state = SubAreaState::Dr2;
        if (n + depth / dt <= 0) state = SubAreaState::Dr1;
        if (x + n * dt > kLeastRunoffDepthFt) state = SubAreaState::Wet;

        // The DR2 update: the depth changes by the net rate; a negative result loses what was there.
        auto dr2 = [&](double depth0) {
            double d = depth0 + n * dt;
            if (d < 0) {
                d = 0;
                loss = depth0 / dt + i;
            }
            return d;
        };
        double outflowFt3PerS = 0;
        if (state == SubAreaState::Dr1) {
            loss = i + depth / dt;
            depth = 0;
        } else if (state == SubAreaState::Dr2) {
            depth = dr2(depth);
        } else {
            const double depth0 = depth;
            const double n0 = n;
            double wetDepth = depth;
            double wetN = n;
            if (x < 0) {
                wetN = n + x / dt;
                x = 0;
                wetDepth = ds;
            }
            const double change = ReservoirStep::solveStep(wetN, manningW_[k], x, dt);
            const double newDepth = wetDepth + change;
            if (newDepth <= ds) {
                n = n0;
                depth = dr2(depth0);
                state = SubAreaState::Dr2;
            } else {
                depth = newDepth;
                // Manning outflow at the end-of-step depth above depression storage.
                outflowFt3PerS = -manningW_[k] * a * std::pow(newDepth - ds, kManningExponent);
            }
        }
        depth_[k] = depth;
        lastState_[k] = state;
        runoffLps += outflowFt3PerS * kLitresPerCubicFoot;
        totals_.runoffFt3 += outflowFt3PerS * dt;
        if (k == kPervious) {
            const double infiltrated = std::max(loss - e, 0.0);
            totals_.infiltrationFt3 += infiltrated * a * dt;
            totals_.evaporationFt3 += (loss - infiltrated) * a * dt;
        } else {
            totals_.evaporationFt3 += loss * a * dt;
        }
    }
    return runoffLps;
}

} // namespace sedsim
