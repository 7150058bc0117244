// Upstream flow-control storage routed by the storage-indication method over a storage-discharge curve.
#ifndef SEDSIM_STORAGE_ROUTING_H
#define SEDSIM_STORAGE_ROUTING_H

#include "engine/EngineConstants.h"

#include <vector>

namespace sedsim {

class StorageRouting {
public:
    static constexpr double kStepS = kStepSeconds;                             // s
    static constexpr double kLitresPerAcreFoot = 1233479.75;                   // L/ac-ft
    static constexpr double kLitresPerCubicFoot = sedsim::kLitresPerCubicFoot; // L/ft3 (discharge points)

    // `storageAcFt` and `dischargeCfs`: the curve's points in working units, given with increasing
    // storage and discharge (not checked). Routing is active with two or more points.
    StorageRouting(const std::vector<double>& storageAcFt, const std::vector<double>& dischargeCfs);

    bool active() const { return storageL_.size() >= 2; }
    // Routes one step's inflow `inflowLps` (L/s); returns the outflow, L/s. Inactive: returns the inflow.
    double route(double inflowLps);
    // Water held in the storage now, L.
    double storedL() const { return storagePrevL_; }
    void reset();

private:
    std::vector<double> storageL_;     // L
    std::vector<double> dischargeLps_; // L/s
    std::vector<double> indication_;   // 2 S / dt + O, L/s
    double inflowPrevLps_ = 0, storagePrevL_ = 0, outflowPrevLps_ = 0;
};

} // namespace sedsim

#endif
