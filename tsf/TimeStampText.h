#pragma once
// Date/time texts of time-series files: "2003/07/15 14:00" as the system's writers put them, and the
// ISO forms "2003-07-15 14:00", "2003-07-15T14:00:00".
#include "tsf/TimeseriesSegment.h"

#include <optional>
#include <string>
#include <string_view>

namespace tsf {

// Parses year/month/day with "/" or "-", then optionally " " or "T" and hour:minute[:second].
// A date alone is midnight; 24:00 is 0:00 of the next day. Returns nothing for any other text or
// an impossible date or time.
std::optional<TimeStamp> ParseTimeStamp(std::string_view text);

// "yyyy/mm/dd hh:mm" (the writers' form; seconds are dropped).
std::string FormatTimeStamp(TimeStamp stamp);

} // namespace tsf
