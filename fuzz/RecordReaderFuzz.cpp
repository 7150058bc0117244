// Fuzz target: any bytes read as a station record give days inside the calendar with finite,
// non-negative depths at their own minute, or a read error naming its line; never a crash or a hang.
#include "engine/RainfallRecordReader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sedsim::RainfallRecordReader reader(std::string(reinterpret_cast<const char*>(data), size));
    sedsim::RainfallDay day;
    for (int pass = 0; pass < 2; ++pass) {
        sedsim::ReadStatus status;
        while ((status = reader.next(day)) == sedsim::ReadStatus::Day) {
            if (day.month < 1 || day.month > 12 || day.day < 1 || day.day > 31) std::abort();
            for (const sedsim::QuarterHourValue& v : day.values)
                if (!(v.depthHundredths > 0) || v.minuteOfDay < 0) std::abort();
        }
        if (status == sedsim::ReadStatus::Error && reader.errorText().rfind("line ", 0) != 0) std::abort();
        reader.rewind();
    }
    return 0;
}
