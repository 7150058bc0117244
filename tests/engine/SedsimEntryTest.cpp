// The C routine end to end: results of hand-checkable runs, argument restore, the host callbacks and
// the two file errors.
#include "tests/engine/EngineCall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using enginetest::EngineCall;
using enginetest::HostRecord;

namespace {

// Each expected value below is a plain ratio of constant flows, while the run gets its value by
// stepping through a whole year, so results are compared within half a percentage point rather
// than exactly.
constexpr double kPercentTolerance = 0.5; // percentage points
// Treatment rate of each model in L/s, in the order of runoffTreated; a model treats flow up to
// its rate, so at 27.78 L/s the first four treat part of it and the rest treat all of it.
constexpr double kTreatmentRatesLps[12] = {8, 18, 18, 18, 30, 30, 50, 50, 70, 100, 100, 140};
// 10 mm/h is 0.01 m over 3600 s; on 10000 m2 that is 0.02778 m3/s, or 27.78 L/s.
constexpr double kTenMmPerHourOnOneHectareLps = 10.0 / 3600.0 / 1000.0 * 10000.0 * 1000.0; // 27.78 L/s

// 10 mm/h on 1 ha, fully impervious, metric, one synthetic year.
EngineCall constantTenMillimetresPerHour(const std::string& name) {
    EngineCall call(name);
    call.useMetric(1.0f);
    call.site[1] = 100.0f;
    call.peakIntensity = 10.0f;
    // With no rainfall file the run takes its rain from peakIntensity, which is how every step
    // sees the same 10 mm/h.
    call.rainfallFilePath = "";
    return call;
}

} // namespace

TEST(SedsimEntry, ConstantRainTreatsEveryModelUpToItsRateAndHandsBackTheConvertedArguments) {
    HostRecord host;
    // The host callbacks land in this local record, so the host is unset again before the test
    // ends.
    enginetest::installRecordingHost(host);
    EngineCall call = constantTenMillimetresPerHour("constant");
    call.storagePointCount = 2;  // a storage curve far above the inflow: its storage fills, then passes inflow
    // 0.0001 ha-m is 1 m3; the inflow brings 27.78 L/s x 300 s = 8333 L per step, so the storage
    // is full within the first step.
    call.storage[1] = 0.0001f;   // ha-m
    call.discharge[1] = 0.0001f; // m3/s
    call.dryWeatherFlow = 0.0f;
    // Copies taken before the run, so that the arguments handed back can be compared with what was
    // passed in.
    const auto siteBefore = call.site;
    const auto storageBefore = call.storage;
    const auto dischargeBefore = call.discharge;
    const auto velocityBefore = call.settlingVelocity;
    call.run();

    ASSERT_EQ(call.summary.completed, 1);
    EXPECT_EQ(call.summary.model_count, 12);
    for (int m = 0; m < 12; ++m) {
        // Worked case: model 1 at 8 L/s gives 100 x 8 / 27.78 = 28.8 %; model 5 at 30 L/s is above
        // the flow and gives 100 %.
        const double expected =
            100.0 * std::min(kTreatmentRatesLps[m], kTenMmPerHourOnOneHectareLps) / kTenMmPerHourOnOneHectareLps;
        EXPECT_NEAR(call.runoffTreated[m], expected, kPercentTolerance) << "model " << m + 1;
    }
    EXPECT_EQ(call.site, siteBefore);
    EXPECT_EQ(call.storage, storageBefore);
    EXPECT_EQ(call.discharge, dischargeBefore);
    EXPECT_EQ(call.settlingVelocity, velocityBefore);
    EXPECT_EQ(call.diverterMaxFlow, 9999999.0f);
    EXPECT_EQ(call.dryWeatherFlow, 0.0f);
    EXPECT_EQ(call.peakIntensity, 10.0f);
    EXPECT_EQ(call.textsAfter[9], "Metric");
    EXPECT_EQ(call.textsAfter[0], "");
    ASSERT_EQ(host.opened.size(), 1u);
    // Fields split by '|': window title, message, first and last month names, then their numbers 1
    // and 12.
    EXPECT_EQ(host.opened[0], "Hydrology & TSS Simulation|Calculating Hydrology and TSS Removal|January|December|1|12");
    // The last progress update names December, month 12, so every month of the year was run.
    EXPECT_EQ(host.updates.back(), "Calculating Hydrology and TSS Removal|Calculating for month|December|12");
    EXPECT_EQ(host.closed, 1);
    EXPECT_TRUE(host.errors.empty());
    // Unset so that later tests do not call into a HostRecord that has gone out of scope.
    sedsim_set_host(nullptr);
}

TEST(SedsimEntry, TextsPassedFromReadOnlyMemoryAreLeftUntouched) {
    // The engine never changes a text, so handing them back must not write to the caller's memory.
    EngineCall call = constantTenMillimetresPerHour("read-only-texts");
    // A write to the texts here would fault instead of passing unnoticed.
    call.textsReadOnly = true;
    call.run();
    ASSERT_EQ(call.summary.completed, 1);
    EXPECT_EQ(call.textsAfter[9], "Metric");
    EXPECT_EQ(call.textsAfter[10], "Test site");
}

TEST(SedsimEntry, SplitterOfFiveLitresPerSecondCapsEveryModel) {
    EngineCall call = constantTenMillimetresPerHour("splitter");
    // 5 L/s is below the smallest model rate of 8 L/s, so every model treats 5 of 27.78 L/s, about
    // 18.0 %.
    call.diverterMaxFlow = 0.005f; // m3/s
    call.run();
    ASSERT_EQ(call.summary.completed, 1);
    for (int m = 0; m < 12; ++m)
        EXPECT_NEAR(call.runoffTreated[m], 100.0 * 5.0 / kTenMmPerHourOnOneHectareLps, kPercentTolerance)
            << "model " << m + 1;
    EXPECT_EQ(call.diverterMaxFlow, 0.005f);
}

TEST(SedsimEntry, DryWeatherFlowJoinsTheRunoffThatEveryModelShares) {
    EngineCall call = constantTenMillimetresPerHour("dry-weather-flow");
    call.dryWeatherFlow = 0.01f;                              // m3/s: to cfs (x 35.714283), then to L/s (x 28.31658)
    const double dryWeatherLps = 0.01 * 35.714283 * 28.31658; // 10.11 L/s
    // 27.78 + 10.11 = 37.89 L/s; model 1 then treats 100 x 8 / 37.89 = 21.1 %, and models 10 to 12
    // treat all of it.
    const double flowLps = kTenMmPerHourOnOneHectareLps + dryWeatherLps;
    call.run();
    ASSERT_EQ(call.summary.completed, 1);
    for (int m = 0; m < 12; ++m)
        EXPECT_NEAR(call.runoffTreated[m], 100.0 * std::min(kTreatmentRatesLps[m], flowLps) / flowLps,
                    kPercentTolerance)
            << "model " << m + 1;
    EXPECT_EQ(call.dryWeatherFlow, 0.01f);
}

TEST(SedsimEntry, AsiaEvaluatesNineModelsAndLeavesTheLastThreeEntriesAsPassed) {
    EngineCall call = constantTenMillimetresPerHour("asia");
    call.region = "Asia";
    call.run();
    ASSERT_EQ(call.summary.completed, 1);
    EXPECT_EQ(call.summary.model_count, 9);
    // With nine models, entries 9 to 11 keep the -1 they were passed with.
    for (int m = 9; m < 12; ++m) {
        EXPECT_EQ(call.runoffTreated[m], -1.0f);
        EXPECT_EQ(call.modelRemoval[m], -1.0f);
    }
    EXPECT_GE(call.runoffTreated[8], 0.0f);
}

TEST(SedsimEntry, MissingOrUnreadableRecordShowsTheFileErrorAndWritesNothing) {
    // A path that names no file, and one that names a folder (it opens, but holds no record to read).
    for (const std::string record : {"nowhere.ndc", "a-folder.ndc"}) {
        HostRecord host;
        enginetest::installRecordingHost(host);
        EngineCall call("missing");
        // The folder is made on both passes; only the second path points into it.
        std::filesystem::create_directories(call.folder / "a-folder.ndc");
        call.rainfallFilePath = (call.folder / record).string();
        call.run();
        EXPECT_EQ(call.summary.completed, 0) << record;
        ASSERT_EQ(host.errors.size(), 1u) << record;
        EXPECT_EQ(host.errors[0], "File Error|Error: File not Found in Rainfall Folder|Close");
        // A file error leaves none of the run's output files behind.
        EXPECT_FALSE(std::filesystem::exists(call.folder / "temp.out")) << record;
        EXPECT_FALSE(std::filesystem::exists(call.folder / "temp.tsf")) << record;
        EXPECT_FALSE(std::filesystem::exists(call.folder / "rain.tsf")) << record;
        // -1 is the value the array was passed with, so no result was written.
        EXPECT_EQ(call.runoffTreated[0], -1.0f) << record;
        sedsim_set_host(nullptr);
    }
}

TEST(SedsimEntry, UnreadableRecordClosesTheProgressWindowThenShowsNotNdc) {
    HostRecord host;
    enginetest::installRecordingHost(host);
    EngineCall call("notndc");
    call.rainfallFilePath = enginetest::fixture("not_ndc.ndc");
    call.run();
    EXPECT_EQ(call.summary.completed, 0);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "File Error|File is not in NDC Format|Close");
    // The progress window is closed before the error box appears.
    EXPECT_TRUE(host.closedBeforeError);
    EXPECT_EQ(call.runoffTreated[0], -1.0f);
    sedsim_set_host(nullptr);
}

TEST(SedsimEntry, TimeSeriesFileThatCannotBeWrittenIsAFileErrorNotACompletedRun) {
    // "temp.tsf" opens, but every write to it fails (a full disk).
    for (const char* name : {"temp.tsf", "rain.tsf"}) {
        HostRecord host;
        enginetest::installRecordingHost(host);
        EngineCall call("full-disk");
        // /dev/full opens normally, but every write to it fails with ENOSPC, which is the "No
        // space left on device" in the expected text.
        std::filesystem::create_symlink("/dev/full", call.folder / name);
        call.integers[0] = 1; // event mean concentration: every event and quarter hour is written
        call.run();
        EXPECT_EQ(call.summary.completed, 0) << name;
        ASSERT_EQ(host.errors.size(), 1u) << name;
        // With the system's reason.
        EXPECT_EQ(host.errors[0], "File Error|Error: cannot write the time-series file " +
                                      (call.folder / name).string() + ": No space left on device|Close");
        EXPECT_TRUE(host.closedBeforeError) << name;
        EXPECT_EQ(call.runoffTreated[0], -1.0f) << name;
        sedsim_set_host(nullptr);
    }
}

TEST(SedsimEntry, WithoutAHostErrorsGoToStandardErrorWithTheirTitle) {
    // With no host, an error prints as "title: message" on standard error and drops the button
    // text.
    sedsim_set_host(nullptr);
    EngineCall call("stderr");
    call.rainfallFilePath = (call.folder / "nowhere.ndc").string();
    testing::internal::CaptureStderr();
    call.run();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "File Error: Error: File not Found in Rainfall Folder\n");
}

TEST(SedsimEntry, TimeSeriesFilesCarryTheirHeadingsAndSplitEventsAfterMoreThan120Minutes) {
    EngineCall call("tsf");
    call.rainfallFilePath = enginetest::fixture("events.ndc");
    call.rainfallFileName = "EVENTS.NDC";
    call.loading[4] = 125;
    call.integers[0] = 1; // event mean concentration: no calibration stretch, so every event is written
    call.run();
    ASSERT_EQ(call.summary.completed, 1);
    const std::string rain = enginetest::readFile(call.folder / "rain.tsf");
    // Day 1: rain at 10:00 and 12:00 (120 min apart: one event); day 2: 10:00 and 12:05 (two events).
    EXPECT_EQ(rain, "IDs:\tevents\r\nTime stamp\tRainfall\r\n\t in/h\r\n"
                    "2013/07/01 10:00\t0.2000\r\n2013/07/01 12:00\t0\r\n"
                    "2013/07/02 10:00\t0.1000\r\n2013/07/02 10:00\t0\r\n"
                    "2013/07/02 12:05\t0.1000\r\n2013/07/02 12:05\t0\r\n");
    const std::string temp = enginetest::readFile(call.folder / "temp.tsf");
    // rfind from position 0 only tests whether the file begins with the heading; on failure its
    // first 80 characters are shown.
    EXPECT_EQ(temp.rfind("IDs:\t Inflow\r\nTime stamp\tFlow\r\nStep=300s\tcfs\r\n", 0), 0u) << temp.substr(0, 80);
    EXPECT_NE(temp.find("2013/07/01 10:00\t"), std::string::npos);
}

TEST(SedsimEntry, HourlyValueReachesTheTimeLoopAsFourQuarterHoursAndMissingValuesAreDry) {
    EngineCall call("hpd");
    call.rainfallFilePath = enginetest::fixture("hpd.ndc");
    call.rainfallFileName = "HPD.NDC";
    call.integers[0] = 1;
    // Both are set to 1949, the year that the expected output's dates carry.
    call.integers[4] = call.integers[5] = 1949;
    call.run();
    ASSERT_EQ(call.summary.completed, 1);
    // The fixture holds one missing value, counted but read as dry.
    EXPECT_EQ(call.summary.missing_value_count, 1);
    // 0.40 in in the hour starting 13:00: one event from 13:00 to 13:45, not one 0.40 in quarter hour.
    EXPECT_EQ(enginetest::readFile(call.folder / "rain.tsf"),
              "IDs:\thpd\r\nTime stamp\tRainfall\r\n\t in/h\r\n1949/08/03 13:00\t0.4000\r\n1949/08/03 13:45\t0\r\n");
    const std::string report = enginetest::readFile(call.folder / "temp.out");
    // The hour's 0.40 in spread over four quarter hours is 0.10 in per 15 min, which is still an
    // intensity of 0.40 in/h.
    EXPECT_NE(report.find("    Average intensity =   0.40  in/h \r\n"), std::string::npos); // 4 x 0.10 in per 15 min
}

TEST(SedsimEntry, UpstreamStorageKeepsDrainingAfterTheSurfaceHasDried) {
    EngineCall call("storage-drains");
    call.rainfallFilePath = enginetest::fixture("storm_then_dry.ndc");
    call.integers[0] = 1;
    call.integers[4] = call.integers[5] = 1949;
    call.site[1] = 100.0f;
    call.storagePointCount = 2;
    call.storage[1] = 1.0f;    // ac-ft
    // 1 ac-ft is 43560 ft3; at no more than 0.05 cfs it takes at least 871200 s, about 10 days, to
    // drain.
    call.discharge[1] = 0.05f; // cfs: a slow outlet, days to empty
    call.run();
    ASSERT_EQ(call.summary.completed, 1);
    const std::string temp = enginetest::readFile(call.folder / "temp.tsf");
    // Three days after the storm the surface is long dry, yet the storage still releases water.
    const size_t at = temp.find("1949/08/06 13:00\t");
    ASSERT_NE(at, std::string::npos);
    // The searched text "1949/08/06 13:00\t" is 17 characters long, so the flow value starts right
    // after it.
    EXPECT_GT(std::stod(temp.substr(at + 17, 12)), 0.0);
    // Since the outlet never exceeds 0.05 cfs, below every model's rate, none of the water
    // bypasses.
    EXPECT_EQ(call.runoffTreated[0], 100.0f); // every litre leaves through the outlet, below every rate
}

TEST(SedsimEntry, LibraryExportsOnlyTheCRoutines) {
    // nm -D --defined-only lists the dynamic symbols the shared library defines; TARNSIZE_BIN_DIR
    // comes from the build.
    const std::string command = std::string("nm -D --defined-only ") + TARNSIZE_BIN_DIR + "/libsedsim.so";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    // pclose returns nm's exit status, which is nonzero when the library cannot be read.
    ASSERT_EQ(pclose(pipe), 0) << "libsedsim.so not built next to the tests";
    std::istringstream lines(out);
    std::vector<std::string> exported;
    for (std::string line; std::getline(lines, line);) {
        // On a 64-bit build each line is a 16-digit address, a space, the symbol type at column
        // 17, a space, then the name from column 19.
        const std::string kind = line.substr(17, 1);
        const std::string name = line.substr(19);
        if (kind == "u") continue; // the C++ runtime's unique template statics
        exported.push_back(name);
    }
    // Sorted so the comparison does not depend on the order nm prints in.
    std::sort(exported.begin(), exported.end());
    EXPECT_EQ(exported, (std::vector<std::string>{"sedsim", "sedsim_ex", "sedsim_set_host"}));
}
