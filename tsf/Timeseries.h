#pragma once
// One series of a time-series file: a named curve made of one or more segments.
#include "tsf/TimeseriesSegment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tsf {

struct Timeseries {
    std::string SeriesName;                  // from the block's names line
    std::string SeriesUnits;                 // from the units line ("m3/s" and "m^3/s" are stored as "m³/s", UTF-8)
    std::string XName;                       // "Date/Time" for a date/time X, else the file's X name ("Flow", ...)
    std::string XUnits;                      // the X unit field as written, a "Step=" field included
    bool IsDateAxis = false;                 // true: segments hold TimeStamps; false: XValues
    std::int16_t PlotStyle = 0;              // 0 after reading; the graph control sets it
    std::vector<TimeseriesSegment> Segments; // in file order (segment 1 is Segments[0])
};

} // namespace tsf
