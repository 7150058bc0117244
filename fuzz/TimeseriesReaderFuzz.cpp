// Fuzz target: any bytes read as a time-series file give series or a failure message; never a crash,
// undefined behaviour or a hang.
#include "fuzz/FuzzFile.h"
#include "tsf/TimeseriesReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzzing::scratchPath(".tsf");
    if (!fuzzing::writeScratch(path, data, size)) return 0;
    tsf::TimeseriesFile file;
    file.FilePath = path;
    tsf::TimeseriesReadError error;
    if (!tsf::ReadTimeseriesFile(file, &error) && error.Text.empty()) std::abort(); // a failure says why
    return 0;
}
