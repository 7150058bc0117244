// A rainfall record as the driver consumes it: one day at a time, each day a list of 15-minute depths
// placed at their own minute of the day.
#ifndef SEDSIM_RAINFALL_SOURCE_H
#define SEDSIM_RAINFALL_SOURCE_H

#include <memory>
#include <string>
#include <vector>

namespace sedsim {

// One 15-minute depth of a day.
struct QuarterHourValue {
    int minuteOfDay = 0;        // minute of the value's time stamp (hour 24 = 1440; may pass 1440)
    double depthHundredths = 0; // depth over the quarter hour, hundredths of an inch
};

struct RainfallDay {
    int year = 0;
    int month = 0;                        // 1-12
    int day = 0;                          // 1-31
    std::vector<QuarterHourValue> values; // in record order; only wet values are listed
};

enum class ReadStatus { Day, End, Error };

class RainfallSource {
public:
    virtual ~RainfallSource() = default;
    // Delivers the next day. End: the record is over (the pass ends normally). Error: the record does not
    // follow the fixed-column layout (errorText() says which line and field).
    virtual ReadStatus next(RainfallDay& day) = 0;
    // Starts again from the first day.
    virtual void rewind() = 0;
    // Values coded 99999 (missing or accumulated) met so far in the current read of the record.
    virtual int missingValueCount() const = 0;
    virtual std::string errorText() const { return {}; }
    // An independent copy at the same position (design-table passes read the record side by side).
    virtual std::unique_ptr<RainfallSource> clone() const = 0;
};

} // namespace sedsim

#endif
