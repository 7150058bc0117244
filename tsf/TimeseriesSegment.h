#pragma once
// One column of one block of a time-series file: the points of one curve piece.
#include <chrono>
#include <string>
#include <vector>

namespace tsf {

// A time stamp of a date/time X column: civil (wall-clock) time without a time zone, in whole
// seconds, counted from 1970-01-01 00:00 as std::chrono::sys_seconds counts them.
using TimeStamp = std::chrono::sys_seconds;

struct TimeseriesSegment {
    std::string Id;                    // identifier from the block's IDs line
    float PointCount = 0;              // number of points (held as a float, as the file layout's readers expect)
    std::vector<TimeStamp> TimeStamps; // date/time X only (the series' IsDateAxis is true)
    std::vector<float> XValues;        // numeric X only (IsDateAxis false)
    std::vector<float> Values;         // the series values, one per point
};

} // namespace tsf
