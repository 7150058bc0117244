// Whole runs through the C routine: steady state of the mixed tanks, the event mean concentration,
// design-table mode, and the report file against its golden copies in metric and US units.
#include "tests/engine/EngineCall.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using enginetest::EngineCall;

namespace {

constexpr double kSteadyStatePoints = 1.5; // percentage points

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// A short real record (Colorado, 15-minute values, 2013) through a site that exercises the optional
// report blocks: frozen months ending in May, dry weather flow, a splitter, clean-outs, storage.
EngineCall goldenCall(const std::string& name, bool us) {
    EngineCall call(name);
    if (!us) call.useMetric(0.8f);
    call.integers[8] = 12;         // frozen December ...
    call.integers[9] = 5;          // ... through May
    call.integers[10] = 1;         // annual tables
    call.elevation = 123456789.0f; // too wide for F8.0: asterisks
    call.region = "Canada";        // "BRX 14000" fills its A10 field
    call.designNotes = "First note\r\nSecond note";
    call.dryWeatherFlow = us ? 0.01f : 0.0003f;
    call.diverterMaxFlow = us ? 3.0f : 0.085f;
    call.storagePointCount = 3;
    call.storage = {0, us ? 0.05f : 0.006f, us ? 0.2f : 0.025f};
    call.discharge = {0, us ? 0.5f : 0.014f, us ? 2.0f : 0.057f};
    return call;
}

// The golden copies and the runs that write them (EndToEndGolden.DISABLED_WriteTheGoldenReports).
struct GoldenReport {
    const char* file;
    bool us;
};
constexpr GoldenReport kGoldenReports[] = {{"golden_report_us.out", true}, {"golden_report_metric.out", false}};

// Compares only: the golden copies are written by their own test, never by this one.
void expectGolden(const EngineCall& call, const std::string& goldenName) {
    const std::string report = enginetest::readFile(call.folder / "temp.out");
    const std::string golden = enginetest::fixture(goldenName);
    ASSERT_FALSE(report.empty()) << "no report file";
    const std::string expected = enginetest::readFile(golden);
    size_t at = 0;
    while (at < report.size() && at < expected.size() && report[at] == expected[at]) ++at;
    EXPECT_TRUE(report == expected) << "report differs from " << golden << " at byte " << at << ": \""
                                    << report.substr(at > 40 ? at - 40 : 0, 80) << "\"";
}

// The layout of a report line: numbers, blanks and unit words masked.
std::string layoutOf(std::string line) {
    static const char* const kWords[] = {
        " mm/h ", " in/h ", " cms  ", " cfs  ", " ha   ", " ac   ", " m    ",    " ft   ",    " mm   ",    " in   ",
        " m3   ", " ft3  ", " ha-m ", " ac-ft", " m/s  ", " ft/s ", " mm/day  ", " in/day  ", " tonne/ac", " ton/ac  "};
    for (const char* w : kWords) {
        const std::string word = w;
        for (size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + word.size()))
            line.replace(at, word.size(), std::string(word.size(), 'U'));
    }
    for (char& c : line)
        if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '*' || c == ' ') c = '#';
    return line;
}

} // namespace

TEST(EndToEnd, ConstantRainBelowEveryRateSettlesAsASteadyCompletelyMixedTank) {
    EngineCall call("steady");
    call.useMetric(1.0f);
    call.site[1] = 100.0f;
    call.peakIntensity = 1.0f; // mm/h on 1 ha: 2.78 L/s, below every model's rate
    call.rainfallFilePath = "";
    call.integers[0] = 1; // event mean concentration
    call.integers[1] = 0; // no flocculation
    call.integers[2] = 1; // monthly clean-outs
    call.integers[3] = 1;
    call.particleCount = 1;
    call.particleSize[0] = 50;
    call.particlePercent[0] = 100;
    call.specificGravity[0] = 2.65f;
    call.run();
    ASSERT_EQ(call.summary.completed, 1);
    // Stokes velocity of a 50 um quartz grain (Re < 0.3), m/s.
    const double v = (2650 * 9.806 - 9788.349) * 50e-6 * 50e-6 * 55.44467;
    const double q = 1.0 / 1000 / 3600 * 10000; // m3/s
    const double depthM[12] = {1.52, 1.57, 1.87, 2.79, 2.79, 3.70, 3.40, 4.01, 3.70, 3.40, 4.01, 3.70};
    const double volumeL[12] = {1364, 3410, 4546, 6819, 9092, 13638, 18184, 22730, 27277, 40915, 45461, 63645};
    for (int m = 0; m < 12; ++m) {
        const double settling = v / depthM[m], flushing = q / (volumeL[m] / 1000);
        EXPECT_NEAR(call.modelRemoval[m], 100 * settling / (settling + flushing), kSteadyStatePoints) << m + 1;
        EXPECT_NEAR(call.runoffTreated[m], 100.0, 1e-3);
    }
}

TEST(EndToEnd, EventMeanConcentrationLoadingReportsItsConcentration) {
    EngineCall call("emc");
    call.integers[0] = 1;
    call.loading[4] = 125;
    call.integers[3] = 2; // two classes whose percents add up to 100 (the default ones add up to 99.8)
    call.particleCount = 2;
    call.particleSize[0] = 20;
    call.particleSize[1] = 200;
    call.particlePercent[0] = 40;
    call.particlePercent[1] = 60;
    call.run();
    ASSERT_EQ(call.summary.completed, 1);
    const std::string report = enginetest::readFile(call.folder / "temp.out");
    EXPECT_NE(report.find("    Average Event Mean Concentration for TSS (mg/l) =      125.0\r\n"), std::string::npos);
}

TEST(EndToEnd, DesignTableModeWritesTheHeadingAnd74RowsUpToItsLastArea) {
    for (const bool us : {true, false}) {
        EngineCall call(us ? "design-us" : "design-metric");
        if (!us) call.useMetric(1.0f);
        call.integers[11] = 1;
        enginetest::HostRecord host;
        enginetest::installRecordingHost(host);
        call.run();
        sedsim_set_host(nullptr);
        ASSERT_EQ(call.summary.completed, 1);
        const std::vector<std::string> rows = lines(enginetest::readFile(call.designTableFilePath));
        ASSERT_EQ(rows.size(), 75u);
        EXPECT_EQ(rows[0].substr(0, 27), " AREA,  BRX 450i,  BRX 450i");
        EXPECT_EQ(rows[1].substr(0, 8), "   0.10,");
        EXPECT_EQ(rows[74].substr(0, 8), us ? "  20.00," : "   7.40,");
        EXPECT_EQ(std::count(rows[74].begin(), rows[74].end(), ','), 24);
        EXPECT_EQ(enginetest::readFile(call.folder / "temp.out"), ""); // no report in this mode
        // The progress window shows the whole table: the areas done of 74, never going back.
        const std::string title =
            std::string("Generating Lookup Table for Areas 0.10 to ") + (us ? "20.00 ac" : "7.40 ha");
        ASSERT_EQ(host.opened.size(), 1u);
        EXPECT_EQ(host.opened[0], "Hydrology & TSS Simulation|" + title + "|0|74|0|74");
        int last = 0;
        for (const std::string& u : host.updates) {
            const int position = std::stoi(u.substr(u.rfind('|') + 1));
            EXPECT_GE(position, last) << u;
            EXPECT_EQ(u.rfind(title + "|Areas done: |" + std::to_string(position) + " of 74", 0), 0u) << u;
            last = position;
        }
        ASSERT_FALSE(host.updates.empty());
        EXPECT_EQ(host.updates.back(), title + "|Areas done: |74 of 74|74");
        // Larger areas at the same rates treat a smaller share of the runoff.
        EXPECT_GT(std::stod(rows[1].substr(8, 6)), std::stod(rows[74].substr(8, 6)));
    }
}

TEST(EndToEnd, ReportMatchesItsGoldenCopyAndMetricDiffersFromUsOnlyInNumbersAndUnitWords) {
    EngineCall us = goldenCall("golden-us", true);
    us.run();
    ASSERT_EQ(us.summary.completed, 1);
    expectGolden(us, kGoldenReports[0].file);
    EngineCall metric = goldenCall("golden-metric", false);
    metric.run();
    ASSERT_EQ(metric.summary.completed, 1);
    expectGolden(metric, kGoldenReports[1].file);

    const std::vector<std::string> a = lines(enginetest::readFile(us.folder / "temp.out"));
    const std::vector<std::string> b = lines(enginetest::readFile(metric.folder / "temp.out"));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(layoutOf(a[i]), layoutOf(b[i])) << "line " << i + 1;

    const std::string text = enginetest::readFile(us.folder / "temp.out");
    EXPECT_NE(text.find("No infiltration for the months December  through May      \r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n BRX 14000\t"), std::string::npos);
    EXPECT_NE(text.find("********"), std::string::npos);
    for (const char* marker :
         {"TSS Removal Start", "TSS Removal End", "Rainfall Runoff Analysis Start", "Pollutograph Start",
          "Percent TSS Treated Start", "Annual Flow Start", "Annual TSS End"})
        EXPECT_NE(text.find(std::string("\r\n") + marker + "\r\n"), std::string::npos) << marker;
    EXPECT_EQ(text.substr(text.size() - 23), "    End of Simulation\r\n");
}

// Writes the golden copies again from this build's engine: run on its own after a change of the report
// that is meant (README, "Golden report files"); never part of the suite.
TEST(EndToEndGolden, DISABLED_WriteTheGoldenReports) {
    for (const GoldenReport& g : kGoldenReports) {
        EngineCall call = goldenCall(std::string("write-") + g.file, g.us);
        call.run();
        ASSERT_EQ(call.summary.completed, 1) << g.file;
        const std::string report = enginetest::readFile(call.folder / "temp.out");
        ASSERT_FALSE(report.empty()) << g.file;
        std::ofstream(enginetest::fixture(g.file), std::ios::binary) << report;
    }
}
