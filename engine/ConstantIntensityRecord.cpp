/*
 * Generates the constant-intensity year one day per call. next fills 96 equal quarter-hour values
 * and advances the date, returning End once December is past. rewind restarts at 1 January.
 */
#include "engine/ConstantIntensityRecord.h"

#include "engine/Calendar.h"

namespace sedsim {
namespace {
constexpr double kHundredthsPerQuarterHourPerInPerH = 25.0; // (1/4 in per quarter hour) x 100
constexpr int kQuarterHoursPerDay = 96;
} // namespace

ConstantIntensityRecord::ConstantIntensityRecord(double intensityInPerH)
    : depthHundredths_(kHundredthsPerQuarterHourPerInPerH * intensityInPerH) {}

void ConstantIntensityRecord::rewind() {
    month_ = 1;
    day_ = 1;
}

ReadStatus ConstantIntensityRecord::next(RainfallDay& day) {
    if (month_ > 12) return ReadStatus::End;
    day.year = kYear;
    day.month = month_;
    day.day = day_;
    day.values.clear();
    int minute = 0;
    for (int g = 0; g < kQuarterHoursPerDay; ++g) {
        day.values.push_back({(g / 4) * 60 + minute, depthHundredths_});
        // Cycles through 0, 15, 30 and 45 while g / 4 supplies the hour, so value 5 falls at
        // minute 75 (1 h 15 min).
        minute = minute == 45 ? 0 : minute + 15;
    }
    if (++day_ > Calendar::daysInMonth(kYear, month_)) {
        day_ = 1;
        ++month_;
    }
    return ReadStatus::Day;
}

} // namespace sedsim
