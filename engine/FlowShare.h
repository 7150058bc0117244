// The flow each model treats in a step: Q_t = min(q, Qmax of the model, splitter limit); the rest
// by-passes the model. Accumulates the treated, by-passed and total volumes per model.
#ifndef SEDSIM_FLOW_SHARE_H
#define SEDSIM_FLOW_SHARE_H

#include "engine/CacheLineVector.h"
#include "engine/EngineConstants.h"

#include <span>
#include <vector>

namespace sedsim {

struct ModelVolumes {
    double treatedL = 0;  // L
    double bypassedL = 0; // L
    double totalL = 0;    // L
};

class FlowShare {
public:
    static constexpr double kStepS = kStepSeconds; // s

    // `treatmentRatesLps`: Qmax per model, L/s. `splitterLimitLps`: the splitter's limit, L/s, or a
    // negative value for no splitter.
    FlowShare(std::vector<double> treatmentRatesLps, double splitterLimitLps);

    // Splits one step's flow `flowLps` (L/s, after upstream storage); fills treatedFlows() and adds the
    // step's volumes.
    void apply(double flowLps);
    // The flow passed on to the device by the splitter, L/s.
    double conveyedFlow(double flowLps) const;
    // Q_t of each model in the last step, L/s.
    std::span<const double> treatedFlows() const { return treatedLps_; }
    std::span<const ModelVolumes> volumes() const { return volumes_; }
    // 100 x treated / total volume of model `m` (0 when nothing flowed).
    double percentTreated(int m) const;
    void reset();

private:
    std::vector<double> ratesLps_;
    double splitterLps_;
    CacheLineVector<double> treatedLps_;
    CacheLineVector<ModelVolumes> volumes_;
};

} // namespace sedsim

#endif
