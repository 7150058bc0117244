// Design-table passes run side by side give the file that running them one after the other gives, and a
// record error met by any pass, on any thread, ends the table with the engine's message.
#include "engine/HostCallbackTable.h"
#include "engine/RunInputs.h"
#include "engine/SedsimCall.h"
#include "engine/Simulation.h"
#include "tests/engine/ShippedRecords.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace sedsim;

namespace {

const std::string kRecord = enginetest::shippedRecord("CA5242.ndc"); // 2013, 15-minute

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the host saw during a call.
struct HostRecord {
    std::vector<std::string> errors; // "title|text|button"
    int opened = 0, closed = 0;
    bool closedBeforeError = false;
};

// Registers a host that records into `record` for the life of the guard.
class RecordingHostGuard {
public:
    RecordingHostGuard() {
        sedsim_entry::HostCallbacks host;
        host.context = &record;
        host.progress_open = [](void* c, const char*, const char*, const char*, const char*, int32_t, int32_t) {
            ++static_cast<HostRecord*>(c)->opened;
        };
        host.progress_close = [](void* c) { ++static_cast<HostRecord*>(c)->closed; };
        host.error_dialog = [](void* c, const char* title, const char* text, const char* button) {
            auto* r = static_cast<HostRecord*>(c);
            r->closedBeforeError = r->closed > 0;
            r->errors.push_back(std::string(title) + "|" + text + "|" + button);
        };
        sedsim_entry::registerHost(&host);
    }
    ~RecordingHostGuard() { sedsim_entry::registerHost(nullptr); }
    RecordingHostGuard(const RecordingHostGuard&) = delete;
    RecordingHostGuard& operator=(const RecordingHostGuard&) = delete;
    HostRecord record;
};

struct TableRun {
    bool completed = false;
    std::string file;          // the design-table file
    std::string report, flows; // the report file and "temp.tsf" (normal runs)
    SimulationResult result;
    HostRecord host;
};

struct RunOptions {
    bool designMode = true;
    bool replay = true; // the calibration stretch's runoff replayed after the restart
    int year = 2013;    // the record's one year
};

TableRun designTable(int threads, const std::string& name, const std::string& record = kRecord,
                     RunOptions options = {}) {
    // The run's files are read before the folder goes with the call.
    const tarnsize::testing::ScratchFolder folder("sedsim-test-dt-" + name);
    if (folder.path().empty()) return {};
    RunInputs in;
    in.us = false;
    in.unitsText = "Metric";
    in.region = "Canada";
    in.distributor = "Pellory"; // with the oil line
    in.rainfallFileName = "CA5242.ndc";
    in.rainfallFilePath = record;
    in.reportFilePath = (folder / "temp.out").string();
    in.designTableFilePath = (folder / "CA5242.tbl").string();
    const float site[13] = {1, 50, 200, 0.508f, 5.08f, 2, 61.976f, 10.16f, 0.00055f, 0.01f, 4.05f, 0.25f, 0.015f};
    int integers[14] = {0, 1, 12, 2, 2013, 2013, 0, 0, 0, 0, 0, 1, 0, 0};
    integers[11] = options.designMode ? 1 : 0;
    integers[4] = integers[5] = options.year;
    const float loading[11] = {0.057f, 0.04f, 1.1f, 400, 125, 125, 0.4f, 0.2f, 0.08f, 1.15f, 0};
    const float sg[2] = {2.65f, 2.65f}, size[2] = {20, 150}, pct[2] = {50, 50};
    const float storage[1] = {0}, discharge[1] = {0};
    RawArguments raw{100, site, integers, 2, 1, loading, sg, size, pct, storage, discharge, 9999999, 0, 0};
    normaliseUnits(raw, in);
    TableRun run;
    RecordingHostGuard host;
    Simulation simulation(in, HostCallbackTable::current());
    simulation.setWorkerThreads(threads);
    simulation.setRunoffReplay(options.replay);
    run.result = simulation.run();
    run.completed = run.result.completed;
    run.host = host.record;
    run.file = readFile(in.designTableFilePath);
    run.report = readFile(folder / "temp.out");
    run.flows = readFile(folder / "temp.tsf");
    return run;
}

} // namespace

TEST(DesignTablePasses, SideBySideGiveTheSameFileAsOneAfterTheOther) {
    const TableRun sequential = designTable(1, "sequential");
    const TableRun parallel = designTable(2, "parallel");
    ASSERT_TRUE(sequential.completed);
    ASSERT_TRUE(parallel.completed);
    EXPECT_EQ(std::count(sequential.file.begin(), sequential.file.end(), '\n'), 75);
    EXPECT_EQ(parallel.file, sequential.file);
}

TEST(DesignTablePasses, ARecordErrorAfterTheCalibrationStretchEndsTheTableWithTheEnginesMessageOnAnyThread) {
    // The calibration stretch of a one-year record is its first 9 months: a broken December line is read
    // only by the rest of each pass, which runs on a worker thread when there are two.
    std::string text = readFile(kRecord);
    const size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
    ASSERT_EQ(text.compare(lastLine + 17, 6, "201312"), 0);
    text.replace(lastLine + 30, 6, "1x00"); // letters in the first value group
    const tarnsize::testing::ScratchFolder folder("sedsim-test-dt-broken");
    ASSERT_FALSE(folder.path().empty());
    const std::filesystem::path broken = folder / "CA5242.ndc";
    std::ofstream(broken, std::ios::binary) << text;

    for (int threads : {1, 2, 4}) {
        SCOPED_TRACE(threads);
        const TableRun run = designTable(threads, "broken-" + std::to_string(threads), broken.string());
        EXPECT_FALSE(run.completed);
        ASSERT_EQ(run.host.errors.size(), 1u);
        EXPECT_EQ(run.host.errors[0], "File Error|File is not in NDC Format|Close");
        EXPECT_TRUE(run.host.closedBeforeError); // the progress window closes before the dialog
        EXPECT_EQ(run.host.closed, 1);
        // Only the heading was written: no row of a pass that did not run through.
        EXPECT_EQ(std::count(run.file.begin(), run.file.end(), '\n'), 1) << run.file;
    }
}

TEST(DesignTablePasses, ReplayingTheCalibrationStretchsRunoffChangesNoResult) {
    // The one-year record restarts at a change of month; the two-day storm at the end of the record.
    struct Case {
        const char* name;
        std::string record;
        bool designMode;
        int year;
    } cases[] = {
        {"month-table", kRecord, true, 2013},
        {"month-run", kRecord, false, 2013},
        {"end-run", enginetest::fixture("storm_then_dry.ndc"), false, 1949},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableRun again = designTable(2, std::string("again-") + c.name, c.record, {c.designMode, false, c.year});
        const TableRun replayed =
            designTable(2, std::string("replayed-") + c.name, c.record, {c.designMode, true, c.year});
        ASSERT_TRUE(again.completed);
        ASSERT_TRUE(replayed.completed);
        EXPECT_EQ(replayed.file, again.file);
        EXPECT_EQ(replayed.report, again.report);
        EXPECT_EQ(replayed.flows, again.flows);
        // The water balance and every model's masses to the last bit.
        EXPECT_EQ(replayed.result.rainFt3, again.result.rainFt3);
        EXPECT_EQ(replayed.result.runoffFt3, again.result.runoffFt3);
        EXPECT_EQ(replayed.result.evaporationFt3, again.result.evaporationFt3);
        EXPECT_EQ(replayed.result.infiltrationFt3, again.result.infiltrationFt3);
        EXPECT_EQ(replayed.result.surfaceFt3, again.result.surfaceFt3);
        ASSERT_EQ(replayed.result.modelMasses.size(), again.result.modelMasses.size());
        for (size_t m = 0; m < again.result.modelMasses.size(); ++m) {
            EXPECT_EQ(replayed.result.modelMasses[m].effluentKg, again.result.modelMasses[m].effluentKg) << m;
            EXPECT_EQ(replayed.result.modelMasses[m].totalKg, again.result.modelMasses[m].totalKg) << m;
        }
        EXPECT_GT(again.result.runoffFt3, 0.0); // there was runoff to replay
    }
}
