#include "engine/RunoffSurface.h"

#include "engine/ReservoirStep.h"
#include "engine/RunInputs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sedsim {
namespace {
constexpr double kInPerDayToFtPerS = 9.645062e-07; // (1/12 ft/in) / (86400 s/day)
constexpr double kManningConstantUs = 1.486;       // Manning's equation in US units
constexpr double kInchesPerFoot = 12.0;
constexpr double kImperviousWithStorageShare = 0.75; // share of the impervious area with depression storage
constexpr double kSmallestAreaFt2 = 0.01;            // ft2: smaller sub-areas are skipped
// ft: in a dry step, water above depression storage shallower than this no longer runs off. Manning's
// outflow drains that water only asymptotically, and evaporation ends the tail of an event's runoff;
// with little or no evaporation the tail would last for days, and with it the event (no build-up of
// solids), so results would jump as the evaporation reaches 0. 1e-5 ft (0.003 mm) is the depth a day's
// evaporation of 2.9 mm takes in one step: above that rate evaporation ends the tail as before.
constexpr double kLeastRunoffDepthFt = 1e-5;
constexpr size_t kImpervious = 0, kPervious = 1, kImperviousDirect = 2;
} // namespace

RunoffSurface::RunoffSurface(const SiteParameters& site, double areaAc, double imperviousFraction)
    : totalAreaFt2_(areaAc * units::kSquareFeetPerAcre), imperviousFraction_(imperviousFraction), widthFt_(site.width),
      slope_(site.slopePercent * 0.01), impN_(site.impManningN), pervN_(site.pervManningN),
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

bool RunoffSurface::hasPerviousArea() const { return !(area_[kPervious] < kSmallestAreaFt2); }

bool RunoffSurface::active() const {
    return depth_[0] > 0 || depth_[1] > 0 || depth_[2] > 0 || horton_.equivalentTimeS() > 0;
}

double RunoffSurface::storedFt3() const { return depth_[0] * area_[0] + depth_[1] * area_[1] + depth_[2] * area_[2]; }

double RunoffSurface::step(double rainFtPerS) {
    ReservoirStep::Problem problems[kMostProblems];
    double changes[kMostProblems];
    double heads[kMostProblems], powers[kMostProblems];
    const int count = beginStep(rainFtPerS, problems);
    if (count > 0) ReservoirStep::solveSteps(problems, changes, count, kStepS);
    const int headCount = outflowHeads(changes, heads);
    if (headCount > 0) ReservoirStep::twoThirdsPowers(heads, powers, headCount);
    return endStep(powers);
}

// A sub-area's step in three parts: its state (in sub-area order), the reservoir equation of the wet ones
// (solved side by side, with other surfaces' when stepped together), then its new depth and volumes (in
// sub-area order, so that the totals add up in the same order as one sub-area after the other would).
int RunoffSurface::beginStep(double i, ReservoirStep::Problem* problems) {
    const double dt = kStepS;
    const double e = i > 0 ? 0.0 : evaporationFtPerS_;
    rain_ = i;
    evaporation_ = e;
    int problemCount = 0;
    for (size_t k = 0; k < area_.size(); ++k) {
        SubAreaStep& sub = pending_[k];
        sub = SubAreaStep{};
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
        sub.skipped = false;
        const double ds = storageFt_[k];
        double x = depth - ds;
        const double n = i - loss;
        SubAreaState state = SubAreaState::Dr2;
        if (n + depth / dt <= 0) state = SubAreaState::Dr1;
        // Without rain, the tail ends below the least runoff depth or what evaporation takes, the larger.
        const double tailDepth = i > 0 ? 0.0 : std::max(0.0, kLeastRunoffDepthFt - e * dt);
        if (x + n * dt > tailDepth) state = SubAreaState::Wet;
        sub.depth = depth;
        sub.loss = loss;
        sub.n = n;
        sub.state = state;
        if (state == SubAreaState::Wet) {
            double wetN = n;
            sub.wetDepth = depth;
            if (x < 0) {
                wetN = n + x / dt;
                x = 0;
                sub.wetDepth = ds;
            }
            sub.problem = problemCount;
            problems[problemCount++] = {wetN, manningW_[k], x};
        }
    }
    return problemCount;
}

int RunoffSurface::outflowHeads(const double* changes, double* heads) {
    int headCount = 0;
    for (size_t k = 0; k < area_.size(); ++k) {
        SubAreaStep& sub = pending_[k];
        if (sub.skipped || sub.state != SubAreaState::Wet) continue;
        sub.newDepth = sub.wetDepth + changes[sub.problem];
        if (sub.newDepth > storageFt_[k]) {
            sub.head = headCount;
            heads[headCount++] = sub.newDepth - storageFt_[k];
        }
    }
    return headCount;
}

double RunoffSurface::endStep(const double* headPowers) {
    const double dt = kStepS;
    const double i = rain_, e = evaporation_;
    double runoffLps = 0;
    for (size_t k = 0; k < area_.size(); ++k) {
        SubAreaStep& sub = pending_[k];
        if (sub.skipped) continue;
        const double a = area_[k];
        const double ds = storageFt_[k];
        const double n = sub.n;
        double loss = sub.loss;
        double depth = sub.depth;
        SubAreaState state = sub.state;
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
        } else if (sub.head < 0) {
            depth = dr2(depth); // the wet step ended at or below depression storage
            state = SubAreaState::Dr2;
        } else {
            depth = sub.newDepth;
            // Manning outflow at the end-of-step depth y above depression storage: W a y^(5/3).
            const double head = sub.newDepth - ds;
            outflowFt3PerS = -manningW_[k] * a * (head * headPowers[sub.head]);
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
