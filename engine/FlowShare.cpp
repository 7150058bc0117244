/*
 * Splits each step's flow among the models and accumulates their volumes. The splitter caps what
 * reaches any device, and each model then treats at most its own rate. The by-passed volume is the
 * whole flow minus what that model treated, so splitter overflow counts as by-passed.
 */
#include "engine/FlowShare.h"

#include <algorithm>
#include <limits>

namespace sedsim {

// A negative limit becomes infinity, so min never caps the flow.
FlowShare::FlowShare(std::vector<double> rates, double splitterLimitLps)
    : ratesLps_(std::move(rates)),
      splitterLps_(splitterLimitLps < 0 ? std::numeric_limits<double>::infinity() : splitterLimitLps),
      treatedLps_(ratesLps_.size(), 0.0), volumes_(ratesLps_.size()) {}

void FlowShare::reset() {
    std::fill(treatedLps_.begin(), treatedLps_.end(), 0.0);
    std::fill(volumes_.begin(), volumes_.end(), ModelVolumes{});
}

double FlowShare::conveyedFlow(double q) const { return std::min(q, splitterLps_); }

void FlowShare::apply(double q) {
    const double conveyed = conveyedFlow(q);
    for (size_t m = 0; m < ratesLps_.size(); ++m) {
        const double qt = std::min(conveyed, ratesLps_[m]);
        treatedLps_[m] = qt;
        ModelVolumes& v = volumes_[m];
        v.treatedL += qt * kStepS;
        v.bypassedL += (q - qt) * kStepS;
        v.totalL += q * kStepS;
    }
}

double FlowShare::percentTreated(int m) const {
    const ModelVolumes& v = volumes_[static_cast<size_t>(m)];
    return v.totalL > 0 ? 100.0 * v.treatedL / v.totalL : 0.0;
}

} // namespace sedsim
