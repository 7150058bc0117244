// Surfaces stepped together through a record: each area's steps are those it takes alone, to the bit,
// and what cannot be recorded is left to the passes.
#include "engine/SurfaceGroup.h"
#include "RecordedSteps.h"
#include "ShippedRecords.h"
#include "engine/RainfallRecordReader.h"
#include "engine/RunInputs.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

using namespace sedsim;

namespace {
const std::string kRecord = enginetest::shippedRecord("CA5242.ndc"); // 2013, 15-minute

// A design table's surface: fully impervious, the width following the area.
RunoffSurface tableSurface(double areaAc, double imperviousFraction = 1.0) {
    SiteParameters site;
    site.width = 2 * std::sqrt(areaAc * 43560);
    site.slopePercent = 2;
    site.impDepressionStorage = 0.02;
    site.pervDepressionStorage = 0.2;
    site.impManningN = 0.015;
    site.pervManningN = 0.25;
    site.maxInfiltration = 2.44;
    site.minInfiltration = 0.4;
    site.decayRatePerS = 0.00055;
    site.regenerationRatePerS = 0.01;
    site.evaporation = 0.1; // in/day
    return RunoffSurface(site, areaAc, imperviousFraction);
}

std::optional<std::vector<RecordedSurface>> recordTogether(const std::vector<RunoffSurface>& surfaces,
                                                           size_t mostSteps = 1u << 20,
                                                           const std::string& path = kRecord) {
    std::unique_ptr<RainfallRecordReader> reader = RainfallRecordReader::open(path);
    if (!reader) return std::nullopt;
    // Frozen ground from December to February.
    return SurfaceGroup::record(*reader, surfaces, 12, 2, mostSteps);
}
} // namespace

TEST(SurfaceGroup, RecordsEveryAreaToTheBitAsItIsRecordedAlone) {
    std::vector<RunoffSurface> surfaces;
    for (double areaAc : {0.1, 0.3, 0.7, 1.5, 3.0, 7.0, 12.0, 20.0}) surfaces.push_back(tableSurface(areaAc));
    ASSERT_EQ(surfaces.size(), static_cast<size_t>(SurfaceGroup::kMostSurfaces));
    const auto together = recordTogether(surfaces);
    ASSERT_TRUE(together.has_value());
    ASSERT_EQ(together->size(), surfaces.size());
    for (size_t j = 0; j < surfaces.size(); ++j) {
        SCOPED_TRACE(j);
        const auto alone = recordTogether({surfaces[j]});
        ASSERT_TRUE(alone.has_value());
        const RecordedSurface& a = alone->front();
        const RecordedSurface& t = (*together)[j];
        ASSERT_EQ(t.steps.size(), a.steps.size());
        const std::vector<std::pair<int64_t, double>> stepsAlone = enginetest::stepsOf(a.steps),
                                                      stepsTogether = enginetest::stepsOf(t.steps);
        for (size_t i = 0; i < stepsAlone.size(); ++i) {
            ASSERT_EQ(stepsTogether[i].first, stepsAlone[i].first) << i;
            ASSERT_EQ(stepsTogether[i].second, stepsAlone[i].second) << i;
        }
        ASSERT_TRUE(t.atEnd && a.atEnd);
        EXPECT_EQ(t.atEnd->totals().runoffFt3, a.atEnd->totals().runoffFt3);
        EXPECT_EQ(t.atEnd->totals().evaporationFt3, a.atEnd->totals().evaporationFt3);
        EXPECT_EQ(t.atEnd->depthFt(0), a.atEnd->depthFt(0));
        EXPECT_GT(t.atEnd->totals().runoffFt3, 0.0);
    }
    // The areas drain at their own pace: a larger one holds water for more steps after a storm, so the
    // surfaces' clocks part between storms.
    EXPECT_LT((*together)[0].steps.size(), (*together)[7].steps.size());
}

TEST(SurfaceGroup, LeavesToThePassesWhatItCannotRecord) {
    // A pervious sub-area changes without rain or water (its infiltration capacity recovers).
    EXPECT_TRUE(SurfaceGroup::canRecord(tableSurface(2.0)));
    EXPECT_FALSE(SurfaceGroup::canRecord(tableSurface(2.0, 0.5)));

    const std::vector<RunoffSurface> two{tableSurface(0.5), tableSurface(5.0)};
    const auto whole = recordTogether(two);
    ASSERT_TRUE(whole.has_value());
    const size_t longest = std::max((*whole)[0].steps.size(), (*whole)[1].steps.size());
    EXPECT_TRUE(recordTogether(two, longest).has_value());
    EXPECT_FALSE(recordTogether(two, longest - 1).has_value()); // one step too many for one surface

    // A record that stops following its layout part-way.
    std::ifstream in(kRecord, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string broken = text.str();
    const size_t lastLine = broken.rfind('\n', broken.size() - 2) + 1;
    broken.replace(lastLine + 30, 6, "1x00");
    const tarnsize::testing::ScratchFolder folder("surface-group-broken");
    ASSERT_FALSE(folder.path().empty());
    const std::string path = (folder / "CA5242.ndc").string();
    std::ofstream(path, std::ios::binary) << broken;
    EXPECT_FALSE(recordTogether(two, 1u << 20, path).has_value());
}
