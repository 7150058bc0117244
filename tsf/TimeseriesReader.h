#pragma once
// Reader of time-series files (".tsf"): blocks of an IDs line, a names line, a units line and data
// lines, one delimiter (tab, else comma, else space) chosen from the first line for the whole file.
// Standard library only (the engine links this library); the caller shows the failure message.
#include "tsf/TimeseriesFile.h"

#include <string>

namespace tsf {

// What a failed read reports: the message box title and text the caller shows (information icon),
// and the error number of an "Error occurred (#n)" failure (0 for the other failures). Line breaks
// in Text are "\n".
struct TimeseriesReadError {
    std::string Title;
    std::string Text;
    int ErrorNumber = 0;
};

// Error numbers of the "Error occurred (#n)" failures.
inline constexpr int kTsfErrorCannotRead = 1;   // the file cannot be opened or read
inline constexpr int kTsfErrorNotANumber = 2;   // a value or numeric X field is not a number
inline constexpr int kTsfErrorNotADateTime = 3; // an X field of a date/time series is not a date/time

// Reads the file named by file.FilePath into file.Series (emptied first). Returns true when the
// whole file was read. On failure returns false, fills *error (when given) with the message and
// leaves in file.Series the series read before the failure; the caller treats the file as not
// loaded. X fields of date/time blocks accept "2003/07/15 14:00", "2003-07-15 14:00",
// "2003-07-15T14:00:00" (seconds optional, a date alone is midnight, 24:00 is the next day's 0:00);
// numbers use the period as decimal sign. Text that is not valid UTF-8 is read as Windows-1252.
bool ReadTimeseriesFile(TimeseriesFile& file, TimeseriesReadError* error = nullptr);

} // namespace tsf
