// A real 15-minute record with its gauge readings (element QGAG) runs as the same record without them.
#include "tests/engine/EngineCall.h"

#include <gtest/gtest.h>

#include <fstream>

using enginetest::EngineCall;

namespace {

// The station 051443 (Colorado) of the 2013 monthly files, QPCP and QGAG records in file order.
const std::string kWithReadings = "051443_15M_2013_with_qgag.ndc";

// The file without its QGAG lines, written beside the call's output.
std::string withoutReadings(const std::filesystem::path& folder) {
    std::istringstream in(enginetest::readFile(enginetest::fixture(kWithReadings)));
    const std::filesystem::path path = folder / "precipitation_only.ndc";
    std::ofstream out(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(11, 4, "QGAG") != 0) out << line << '\n';
    return path.string();
}

} // namespace

TEST(GaugeReadings, LeaveTheRunoffTreatedOfARealRecordAsWithoutThem) {
    EngineCall withReadings("gauge-with");
    withReadings.useMetric(1.0f);
    withReadings.rainfallFilePath = enginetest::fixture(kWithReadings);
    withReadings.run();

    EngineCall without("gauge-without");
    without.useMetric(1.0f);
    without.rainfallFilePath = withoutReadings(without.folder);
    without.run();

    // Read as rain, the readings (levels of hundreds of hundredths) swamp every model.
    EXPECT_GT(without.runoffTreated[0], 20.0f);
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(withReadings.runoffTreated[m], without.runoffTreated[m]) << "model " << m + 1;
        EXPECT_EQ(withReadings.modelRemoval[m], without.modelRemoval[m]) << "model " << m + 1;
    }
}
