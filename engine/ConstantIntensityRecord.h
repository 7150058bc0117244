// The synthetic record of the constant-intensity mode: one calendar year (year 1) of uniform rain.
#ifndef SEDSIM_CONSTANT_INTENSITY_RECORD_H
#define SEDSIM_CONSTANT_INTENSITY_RECORD_H

#include "engine/RainfallSource.h"

namespace sedsim {

// Every day of year 1 holds 96 quarter-hour values (hours 0-23, minutes 0, 15, 30, 45) of
// 25 x intensity hundredths of an inch (intensity / 4 inches per quarter hour).
class ConstantIntensityRecord : public RainfallSource {
public:
    static constexpr int kYear = 1;
    // `intensityInPerH`: in/h.
    explicit ConstantIntensityRecord(double intensityInPerH);
    ReadStatus next(RainfallDay& day) override;
    void rewind() override;
    int missingValueCount() const override { return 0; }
    std::unique_ptr<RainfallSource> clone() const override { return std::make_unique<ConstantIntensityRecord>(*this); }

private:
    double depthHundredths_; // per quarter hour, hundredths of an inch
    int month_ = 1;
    int day_ = 1;
};

} // namespace sedsim

#endif
