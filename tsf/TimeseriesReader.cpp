#include "tsf/TimeseriesReader.h"

namespace tsf {
bool ReadTimeseriesFile(TimeseriesFile& file, TimeseriesReadError* error) {
    file.Series.clear();
    if (error) *error = {"Timeseries Manager", "Reading is not built yet.", kTsfErrorCannotRead};
    return false;
}
}  // namespace tsf
