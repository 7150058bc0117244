// Rainfall statistics of one pass: rain events by the inter-event rule, event depth classes, 15-minute
// intensity classes, the average intensity, the years read and the total rain.
//
// Working units: depths in inches, intensities in in/h. The report converts to mm (x 25.4) for metric
// runs; nothing here depends on the run's unit system.
#ifndef SEDSIM_REPORT_RAINFALLSTATISTICS_H
#define SEDSIM_REPORT_RAINFALLSTATISTICS_H

#include <array>
#include <cstdint>
#include <optional>

namespace sedsim::report {

// The time of one 15-minute value as the engine's calendar gives it. `absoluteMinute` is the engine's
// absolute minute count (min); the inter-event gap is measured on it, so it must grow by the real elapsed
// minutes between values (a count that jumps backwards, as 525600 x year + 1440 x day-of-year does from
// December 31 of a leap year to January 1, joins the two days into one event). The calendar fields are
// carried unchanged into RainfallEvent so the caller can write "rain.tsf".
struct RainTime {
    std::int64_t absoluteMinute = 0; // min
    int year = 0;                    // 4 digits
    int month = 0;                   // 1-12
    int day = 0;                     // 1-31
    int hour = 0;                    // 0-23 (as read)
    int minute = 0;                  // 0, 15, 30, 45
};

// One closed rain event: the times of its first and last positive value and its depth.
struct RainfallEvent {
    RainTime first;
    RainTime last;
    double depthIn = 0.0; // in
};

// One row of a class table (event depth or intensity).
struct RainfallClass {
    double upperBound = 0.0; // in (event table) or in/h (intensity table); the top class repeats 8.25
    std::int64_t count = 0;  // events, or positive 15-minute values
    double depthIn = 0.0;    // in, rain depth of the class
};

class RainfallStatistics {
public:
    static constexpr int kBoundedClassCount = 33;              // classes of 0.25 up to 8.25
    static constexpr int kClassCount = kBoundedClassCount + 1; // plus the open top class
    static constexpr double kClassWidth = 0.25;                // in (events) or in/h (intensities)
    static constexpr std::int64_t kInterEventMinutes = 120;    // min; a longer dry gap ends an event
    static constexpr double kInterEventHours = 2.0;            // h, as the report states the rule
    static constexpr double kQuarterHoursPerHour = 4.0;        // 15-minute depth (in) x 4 = in/h

    // Feeds one 15-minute value of the record, in time order: `depthIn` is the depth over the quarter
    // hour (in, >= 0; dry values may be fed or left out). Every value counts its year as read and adds
    // its depth to the total rain; a positive value also counts in its intensity class (4 x depth in/h).
    // Events: a positive value more than 120 minutes (absolute minutes) after the previous positive
    // value ends the open event; so does any value (dry too) fed more than 120 minutes after it.
    // Returns the event that this call closed (to be written to "rain.tsf"), else nothing. A closed
    // event is already counted in its depth class.
    std::optional<RainfallEvent> addValue(const RainTime& time, double depthIn);

    // End of the record: closes and returns the open event, if any. Call once after the last value.
    std::optional<RainfallEvent> finish();

    // Clears every count and sum (the pass restart after the build-up calibration). An open event is
    // dropped without being counted or returned.
    void reset();

    // Class tables, 34 rows each: class i (0-based, i < 33) holds values in (0.25 i, 0.25 (i + 1)],
    // upper bounds inclusive (a round-off of up to 1e-9 above a bound still counts in the lower class);
    // row 33 holds everything above 8.25 and repeats the bound 8.25.
    std::array<RainfallClass, kClassCount> eventClasses() const;     // depths in, bounds in
    std::array<RainfallClass, kClassCount> intensityClasses() const; // depths in, bounds in/h

    std::int64_t eventCount() const { return eventCount_; } // closed events
    double eventDepthIn() const { return eventDepthIn_; }   // in, sum of closed event depths
    std::int64_t positiveValueCount() const { return positiveCount_; }
    double totalRainIn() const { return totalRainIn_; } // in, sum of all values fed
    // Sum of the intensities of the positive values / their number (in/h); 0 without rain.
    double averageIntensityInPerHour() const;

    bool anyValueRead() const { return yearsSeen_; }
    int firstYearRead() const { return firstYear_; } // 0 when nothing was read
    int lastYearRead() const { return lastYear_; }   // 0 when nothing was read
    int yearsRead() const;                           // last - first + 1; 0 when nothing was read
    // A day of the record read (with or without rain): the record's length runs from the month of the
    // first day to the month of the last (a record lists at least the first day of every month).
    void addDay(int year, int month);
    // The record's real length, years: months from the first to the last month read / 12 (a 25-month
    // record is 2.08 years, not 3); without days fed, the years read.
    double recordYears() const;
    double averageAnnualRainIn() const; // in/yr: total / recordYears(); 0 when nothing was read

private:
    static int classIndex(double value); // 0..33 for value > 0

    std::array<std::int64_t, kClassCount> eventCounts_{};
    std::array<double, kClassCount> eventDepths_{};
    std::array<std::int64_t, kClassCount> intensityCounts_{};
    std::array<double, kClassCount> intensityDepths_{};
    std::int64_t eventCount_ = 0;
    double eventDepthIn_ = 0.0;
    std::int64_t positiveCount_ = 0;
    double intensitySumInPerHour_ = 0.0;
    double totalRainIn_ = 0.0;
    bool yearsSeen_ = false;
    int firstYear_ = 0;
    int lastYear_ = 0;
    int firstDayMonth_ = -1; // year x 12 + month - 1 of the first day fed; -1 before any
    int lastDayMonth_ = -1;
    std::optional<RainfallEvent> open_; // the event in progress
};

} // namespace sedsim::report

#endif
