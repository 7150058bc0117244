// The engine refuses inputs it cannot run before it opens or writes anything, with a message that
// names the field and its bound; records with impossible values and runs that give no finite result
// are failures, never completed runs.
#include "tests/engine/EngineCall.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using enginetest::EngineCall;
using enginetest::HostRecord;

namespace {

// Non-finite values for the cases below; each must be refused with "is not a finite number" rather
// than compared against a range.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Runs `call` with a recording host; the host's record of the call.
HostRecord runRecorded(EngineCall& call) {
    HostRecord host;
    enginetest::installRecordingHost(host);
    call.run();
    sedsim_set_host(nullptr);
    return host;
}

// Writes `text` unchanged as record.ndc in the call's own folder and returns its path. Binary mode
// keeps the "\r\n" line ends byte for byte. The temporary stream is flushed and closed at the end
// of the statement, before the engine reads the file.
std::filesystem::path writeRecord(const EngineCall& call, const std::string& text) {
    const std::filesystem::path p = call.folder / "record.ndc";
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

} // namespace

// Each case starts from a fresh default call and changes one input. Indices are zero-based while
// the messages count from 1: site[1] is "site parameter 2", integers[4] is "integer parameter 5".
// The years case raises the start year to 2014, so the unchanged end year 2013 comes before it.
TEST(InputValidation, RefusesEachInputOutsideItsRangeNamingTheFieldAndItsBoundAndWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(EngineCall&)> change;
        const char* message;
    };
    const std::vector<Case> cases{
        {"imperviousness 150", [](EngineCall& c) { c.site[1] = 150; },
         "Imperviousness (site parameter 2) is 150 %; it must lie between 0 and 100 %"},
        {"imperviousness -10", [](EngineCall& c) { c.site[1] = -10; },
         "Imperviousness (site parameter 2) is -10 %; it must lie between 0 and 100 %"},
        {"negative area", [](EngineCall& c) { c.site[0] = -2; },
         "Total area (site parameter 1) is -2 ac; it must be greater than 0 ac"},
        {"metric area 0", [](EngineCall& c) { c.useMetric(1), c.site[0] = 0; },
         "Total area (site parameter 1) is 0 ha; it must be greater than 0 ha"},
        {"NaN width", [](EngineCall& c) { c.site[2] = kNaN; }, "Width (site parameter 3) is not a finite number"},
        {"inf evaporation", [](EngineCall& c) { c.site[10] = kInf; },
         "Evaporation (site parameter 11) is not a finite number"},
        {"negative infiltration", [](EngineCall& c) { c.site[6] = -1; },
         "Maximum infiltration rate (site parameter 7) is -1 in/h; it must be at least 0 in/h"},
        {"Manning's n 0", [](EngineCall& c) { c.site[12] = 0; },
         "Impervious Manning's n (site parameter 13) is 0; it must be greater than 0"},
        {"years in the wrong order", [](EngineCall& c) { c.integers[4] = 2014; },
         "End year (integer parameter 6) is 2013; it must not come before the start year 2014"},
        {"particle count 0", [](EngineCall& c) { c.particleCount = 0; },
         "Particle count (argument 24) is 0; it must lie between 1 and 30"},
        {"particle count 31", [](EngineCall& c) { c.particleCount = 31; },
         "Particle count (argument 24) is 31; it must lie between 1 and 30"},
        {"PSD count above the rows", [](EngineCall& c) { c.integers[3] = 8; },
         "PSD count (integer parameter 4) is 8; it must lie between 1 and 7"},
        {"NaN particle size", [](EngineCall& c) { c.particleSize[2] = kNaN; },
         "Particle size of particle row 3 is not a finite number"},
        {"light particle", [](EngineCall& c) { c.specificGravity[0] = 0.9f; },
         "Specific gravity of particle row 1 is 0.9; it must be greater than 1"},
        {"month 13", [](EngineCall& c) { c.integers[6] = 13; },
         "Sand start month (integer parameter 7) is 13; it must lie between 0 and 12"},
        {"inf dry weather flow", [](EngineCall& c) { c.dryWeatherFlow = kInf; },
         "Dry weather flow (argument 34) is not a finite number"},
        {"negative storage", [](EngineCall& c) { c.storage[0] = -1; },
         "Storage of storage point 1 is -1 ac-ft; it must be at least 0 ac-ft"},
        {"NaN EMC", [](EngineCall& c) { c.loading[4] = kNaN; }, "EMC (loading parameter 5) is not a finite number"},
    };
    // A refusal must leave no trace of a run: no completed flag, exactly one error in the form
    // "File Error|<message>|Close", no progress dialog opened, no temp.out or temp.tsf, and
    // runoffTreated[0] still -1.
    for (const Case& c : cases) {
        EngineCall call("validation");
        c.change(call);
        const HostRecord host = runRecorded(call);
        EXPECT_EQ(call.summary.completed, 0) << c.name;
        ASSERT_EQ(host.errors.size(), 1u) << c.name;
        EXPECT_EQ(host.errors[0], std::string("File Error|") + c.message + "|Close") << c.name;
        EXPECT_TRUE(host.opened.empty()) << c.name; // refused before the run
        EXPECT_FALSE(std::filesystem::exists(call.folder / "temp.out")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(call.folder / "temp.tsf")) << c.name;
        EXPECT_EQ(call.runoffTreated[0], -1.0f) << c.name;
    }
}

// Both ends of the imperviousness range, 0 and 100 %, must run to completion with no error, so the
// range check is inclusive.
TEST(InputValidation, AcceptsTheBoundsThemselves) {
    for (float imperviousness : {0.0f, 100.0f}) {
        EngineCall call("validation-bounds");
        call.site[1] = imperviousness;
        call.site[10] = 0; // no evaporation
        const HostRecord host = runRecorded(call);
        EXPECT_EQ(call.summary.completed, 1) << imperviousness;
        // Prints the first error, if any, so a failure shows why the run was refused.
        EXPECT_TRUE(host.errors.empty()) << (host.errors.empty() ? "" : host.errors[0]);
    }
}

// The header's last three digits, 001, announce one value group. Each group below breaks the
// layout or the value range. All of them must end in the same format error and a refused run,
// never a completed one.
TEST(RecordFaults, AHugeOrNegativeRecordValueIsARecordErrorNotAHangOrNegativeRain) {
    // Groups "hhmmvvvvvv": a huge, a negative value; a negative hour and a minute past the hour (a fuzzing
    // finding: they placed the value on the day before).
    for (const char* group : {"001599e30 ", "0015100000", "0015-00050", "-300000002", "0075000002"}) {
        EngineCall call("bad-value");
        call.rainfallFilePath =
            writeRecord(call, std::string("15M05144302QPCPHT2013010026001") + group + "  \r\n").string();
        const HostRecord host = runRecorded(call);
        EXPECT_EQ(call.summary.completed, 0) << group;
        ASSERT_EQ(host.errors.size(), 1u) << group;
        EXPECT_EQ(host.errors[0], "File Error|File is not in NDC Format|Close") << group;
        EXPECT_EQ(call.runoffTreated[0], -1.0f) << group;
    }
}

// The flow is finite, so it passes the checks. Each model's results must still be finite,
// non-negative and below 1e-6.
TEST(RecordFaults, AnInfiniteOrHugeDryWeatherFlowDoesNotHang) {
    // An infinite flow is refused by the checks (InputValidation above); a huge finite one runs through:
    // the call returns, completed, and every model treats next to nothing of a flow that dwarfs its rate,
    // in finite numbers.
    EngineCall call("huge-dwf");
    call.dryWeatherFlow = 1e30f;
    const HostRecord host = runRecorded(call);
    ASSERT_EQ(call.summary.completed, 1) << (host.errors.empty() ? "" : host.errors[0]);
    EXPECT_TRUE(host.errors.empty());
    ASSERT_GT(call.summary.model_count, 0);
    for (int m = 0; m < call.summary.model_count; ++m) {
        EXPECT_TRUE(std::isfinite(call.runoffTreated[m])) << m;
        EXPECT_TRUE(std::isfinite(call.modelRemoval[m])) << m;
        EXPECT_GE(call.runoffTreated[m], 0.0f) << m;
        EXPECT_LT(call.runoffTreated[m], 1e-6f) << m;
        EXPECT_GE(call.modelRemoval[m], 0.0f) << m;
        EXPECT_LT(call.modelRemoval[m], 1e-6f) << m;
    }
}

// The first record's only day falls in 2012, outside the call's default 2013 to 2013. The second
// is a blank line with no day at all, so its message names no years. Neither may reach the point
// where temp.out is written.
TEST(RecordFaults, ARecordWithNoDayInTheRunsPeriodIsAnError) {
    struct Case {
        const char* record;
        const char* message;
    };
    for (const Case& c : {Case{"15M05144302QPCPHT20120100260010015 00010  \r\n",
                               "The rainfall record holds no day in the years 2013 to 2013"},
                          Case{"\r\n", "The rainfall record holds no day"}}) {
        EngineCall call("no-day");
        call.rainfallFilePath = writeRecord(call, c.record).string();
        const HostRecord host = runRecorded(call);
        EXPECT_EQ(call.summary.completed, 0) << c.record;
        ASSERT_EQ(host.errors.size(), 1u) << c.record;
        EXPECT_EQ(host.errors[0], std::string("File Error|") + c.message + "|Close");
        EXPECT_FALSE(std::filesystem::exists(call.folder / "temp.out"));
    }
}
