#include "engine/StorageRouting.h"

#include <algorithm>
#include <cstddef>

namespace sedsim {
namespace {
constexpr double kEmptyIndicationLps = 0.1; // L/s: at or below, the storage is empty and inflow passes on
} // namespace

StorageRouting::StorageRouting(const std::vector<double>& storageAcFt, const std::vector<double>& dischargeCfs) {
    const size_t n = std::min(storageAcFt.size(), dischargeCfs.size());
    for (size_t i = 0; i < n; ++i) {
        storageL_.push_back(storageAcFt[i] * kLitresPerAcreFoot);
        dischargeLps_.push_back(dischargeCfs[i] * kLitresPerCubicFoot);
        indication_.push_back(2 * storageL_.back() / kStepS + dischargeLps_.back());
    }
}

void StorageRouting::reset() { inflowPrevLps_ = storagePrevL_ = outflowPrevLps_ = 0; }

double StorageRouting::route(double inflow) {
    if (!active()) return inflow;
    // Storage indication: 2 S2/dt + O2 = I1 + I2 + 2 S1/dt - O1.
    const double indication = inflow + inflowPrevLps_ + 2 * storagePrevL_ / kStepS - outflowPrevLps_;
    inflowPrevLps_ = inflow;
    double storage, outflow;
    if (indication <= kEmptyIndicationLps) {
        storage = 0;
        outflow = inflow;
    } else if (indication >= indication_.back()) {
        storage = storageL_.back();
        outflow = inflow;
    } else {
        size_t i = 1;
        while (i < indication_.size() - 1 && indication > indication_[i]) ++i;
        const double r = (indication - indication_[i - 1]) / (indication_[i] - indication_[i - 1]);
        outflow = dischargeLps_[i - 1] + r * (dischargeLps_[i] - dischargeLps_[i - 1]);
        storage = storageL_[i - 1] + r * (storageL_[i] - storageL_[i - 1]);
    }
    storagePrevL_ = storage;
    outflowPrevLps_ = outflow;
    return outflow;
}

} // namespace sedsim
