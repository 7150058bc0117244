// The engine's "temp.tsf" and "rain.tsf" read back by the system's own time-series reader.
#include "tests/engine/EngineCall.h"
#include "tsf/TimeseriesReader.h"

#include <gtest/gtest.h>

#include <algorithm>

// The engine runs once in metric units, then both files it wrote into the call's folder are read
// back through the time-series reader, so the checks cover what that reader sees rather than the
// raw bytes.
TEST(EngineTimeSeriesFiles, ReadBackAsTheFlowAndRainfallSeries) {
    enginetest::EngineCall call("tsf-readback");
    call.useMetric(1.0f);
    call.run();
    ASSERT_EQ(call.summary.completed, 1);

    tsf::TimeseriesFile flow;
    flow.FilePath = (call.folder / "temp.tsf").string();
    tsf::TimeseriesReadError error;
    ASSERT_TRUE(tsf::ReadTimeseriesFile(flow, &error)) << error.Text;
    ASSERT_EQ(flow.Series.size(), 1u);
    EXPECT_EQ(flow.Series[0].SeriesName, "Flow");
    EXPECT_EQ(flow.Series[0].SeriesUnits, "L/s");
    EXPECT_EQ(flow.Series[0].XUnits, "Step=300s");
    EXPECT_TRUE(flow.Series[0].IsDateAxis);
    ASSERT_EQ(flow.Series[0].Segments.size(), 1u);
    const tsf::TimeseriesSegment& f = flow.Series[0].Segments[0];
    EXPECT_EQ(f.Id, "Inflow");
    EXPECT_GT(f.Values.size(), 100u);
    EXPECT_TRUE(std::is_sorted(f.TimeStamps.begin(), f.TimeStamps.end()));
    // A positive peak shows the inflow series carries some flow, not only zero rows.
    EXPECT_GT(*std::max_element(f.Values.begin(), f.Values.end()), 0.0f);

    tsf::TimeseriesFile rain;
    rain.FilePath = (call.folder / "rain.tsf").string();
    ASSERT_TRUE(tsf::ReadTimeseriesFile(rain, &error)) << error.Text;
    ASSERT_EQ(rain.Series.size(), 1u);
    EXPECT_EQ(rain.Series[0].SeriesName, "Rainfall");
    const tsf::TimeseriesSegment& r = rain.Series[0].Segments[0];
    EXPECT_EQ(r.Id, "051443_");
    // Rainfall values come in pairs: a positive depth, then a zero at the same or a later stamp.
    // Only the even indexes add to the total depth.
    ASSERT_EQ(r.Values.size() % 2, 0u);
    double depthMm = 0;
    for (size_t i = 0; i < r.Values.size(); i += 2) {
        EXPECT_GT(r.Values[i], 0.0f);
        EXPECT_EQ(r.Values[i + 1], 0.0f);
        EXPECT_LE(r.TimeStamps[i], r.TimeStamps[i + 1]);
        depthMm += r.Values[i];
    }
    // 16.50 in of rain in 2013 at this station (its record's yearly total).
    EXPECT_NEAR(depthMm, 16.50 * 25.4, 0.5);
}
