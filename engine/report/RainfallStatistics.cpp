#include "engine/report/RainfallStatistics.h"

#include <algorithm>
#include <cmath>

namespace sedsim::report {

namespace {
// Sums of hundredths of an inch carry binary round-off; a value this close above a class bound still
// belongs to the class below (bounds are inclusive).
constexpr double kClassBoundTolerance = 1e-9; // in or in/h
constexpr int kMonthsPerYear = 12;
} // namespace

int RainfallStatistics::classIndex(double value) {
    const double classes = std::ceil((value - kClassBoundTolerance) / kClassWidth);
    if (classes <= 1.0) return 0;
    if (classes > kBoundedClassCount) return kBoundedClassCount;
    return static_cast<int>(classes) - 1;
}

std::optional<RainfallEvent> RainfallStatistics::addValue(const RainTime& time, double depthIn) {
    if (!yearsSeen_) {
        yearsSeen_ = true;
        firstYear_ = time.year;
    }
    lastYear_ = time.year;
    totalRainIn_ += depthIn;

    // Inter-event rule: a gap of more than 120 minutes after the last positive value ends the event.
    std::optional<RainfallEvent> closed;
    if (open_ && time.absoluteMinute - open_->last.absoluteMinute > kInterEventMinutes) closed = finish();

    if (depthIn > 0.0) {
        const double intensity = kQuarterHoursPerHour * depthIn; // in/h
        const int k = classIndex(intensity);
        ++intensityCounts_[static_cast<std::size_t>(k)];
        intensityDepths_[static_cast<std::size_t>(k)] += depthIn;
        ++positiveCount_;
        intensitySumInPerHour_ += intensity;

        if (!open_) open_ = RainfallEvent{time, time, 0.0};
        open_->last = time;
        open_->depthIn += depthIn;
    }
    return closed;
}

std::optional<RainfallEvent> RainfallStatistics::finish() {
    if (!open_) return std::nullopt;
    RainfallEvent event = *open_;
    open_.reset();
    const auto k = static_cast<std::size_t>(classIndex(event.depthIn));
    ++eventCounts_[k];
    eventDepths_[k] += event.depthIn;
    ++eventCount_;
    eventDepthIn_ += event.depthIn;
    return event;
}

void RainfallStatistics::reset() { *this = RainfallStatistics(); }

std::array<RainfallClass, RainfallStatistics::kClassCount> RainfallStatistics::eventClasses() const {
    std::array<RainfallClass, kClassCount> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto bounded = static_cast<double>(std::min<std::size_t>(i + 1, kBoundedClassCount));
        rows[i] = RainfallClass{bounded * kClassWidth, eventCounts_[i], eventDepths_[i]};
    }
    return rows;
}

std::array<RainfallClass, RainfallStatistics::kClassCount> RainfallStatistics::intensityClasses() const {
    std::array<RainfallClass, kClassCount> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto bounded = static_cast<double>(std::min<std::size_t>(i + 1, kBoundedClassCount));
        rows[i] = RainfallClass{bounded * kClassWidth, intensityCounts_[i], intensityDepths_[i]};
    }
    return rows;
}

double RainfallStatistics::averageIntensityInPerHour() const {
    return positiveCount_ > 0 ? intensitySumInPerHour_ / static_cast<double>(positiveCount_) : 0.0;
}

int RainfallStatistics::yearsRead() const { return yearsSeen_ ? lastYear_ - firstYear_ + 1 : 0; }

void RainfallStatistics::addDay(int year, int month) {
    const int monthIndex = year * kMonthsPerYear + month - 1;
    if (firstDayMonth_ < 0) firstDayMonth_ = monthIndex;
    lastDayMonth_ = monthIndex;
}

double RainfallStatistics::recordYears() const {
    if (firstDayMonth_ < 0) return yearsRead();
    return static_cast<double>(lastDayMonth_ - firstDayMonth_ + 1) / kMonthsPerYear;
}

double RainfallStatistics::averageAnnualRainIn() const {
    const double years = recordYears();
    return years > 0 ? totalRainIn_ / years : 0.0;
}

} // namespace sedsim::report
