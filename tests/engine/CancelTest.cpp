// A host stops a call under way: a run or a design table returns, says it was cancelled, shows no
// "File Error", closes its progress window and leaves none of its output files, also when the stop
// comes from another thread while the table's passes run on the workers.
#include "tests/engine/EngineCall.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

constexpr int kDesignTableAreas = 74;

// A host whose stop flag another thread may set, or that stops by itself at the engine's n-th question.
struct CancellingHost {
    std::atomic<bool> cancel{false};
    int cancelAtQuestion = 0; // 0: never by itself
    int questions = 0;
    std::mutex mutex;
    std::condition_variable progressed;
    std::vector<int> positions; // of every update
    std::vector<std::string> errors;
    int opened = 0, closed = 0;

    explicit CancellingHost(int workerThreads = 0) {
        SedsimHost host{};
        host.context = this;
        host.worker_threads = workerThreads;
        host.progress_open = [](void* c, const char*, const char*, const char*, const char*, int32_t, int32_t) {
            ++static_cast<CancellingHost*>(c)->opened;
        };
        host.progress_update = [](void* c, const char*, const char*, const char*, int32_t position) {
            auto* h = static_cast<CancellingHost*>(c);
            {
                std::lock_guard<std::mutex> lock(h->mutex);
                h->positions.push_back(position);
            }
            h->progressed.notify_all();
        };
        host.progress_close = [](void* c) { ++static_cast<CancellingHost*>(c)->closed; };
        host.error_dialog = [](void* c, const char*, const char* text, const char*) {
            static_cast<CancellingHost*>(c)->errors.push_back(text);
        };
        host.cancel_requested = [](void* c) -> int32_t {
            auto* h = static_cast<CancellingHost*>(c);
            if (++h->questions == h->cancelAtQuestion) h->cancel = true;
            return h->cancel ? 1 : 0;
        };
        sedsim_set_host(&host);
    }
    ~CancellingHost() { sedsim_set_host(nullptr); }
    CancellingHost(const CancellingHost&) = delete;
    CancellingHost& operator=(const CancellingHost&) = delete;
};

const char* const kOutputs[] = {"temp.out", "temp.tsf", "rain.tsf"};
const char* const kTable = "CO0001.tbl"; // the design-table file, an output in that mode only

// Files of an earlier call where this call writes: a cancelled call leaves none of them either.
void writeEarlierOutputs(const enginetest::EngineCall& call) {
    for (const char* name : kOutputs) std::ofstream(call.folder / name) << "earlier\n";
    std::ofstream(call.folder / kTable) << "earlier\n";
}

void expectCancelledWithoutOutputs(const enginetest::EngineCall& call, const CancellingHost& host) {
    EXPECT_EQ(call.summary.completed, 0);
    EXPECT_EQ(call.summary.cancelled, 1);
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
    EXPECT_EQ(host.closed, host.opened); // the window, when it opened, is closed
    for (const char* name : kOutputs) EXPECT_FALSE(std::filesystem::exists(call.folder / name)) << name;
    // A run leaves the station's table alone; a table removes its own.
    EXPECT_EQ(std::filesystem::exists(call.folder / kTable), call.integers[11] == 0);
    for (int m = 0; m < SEDSIM_MAX_MODELS; ++m) EXPECT_EQ(call.runoffTreated[m], -1.0f) << m; // left as passed
}

enginetest::EngineCall thirtyOneYearTable(const std::string& name) {
    enginetest::EngineCall call(name);
    call.rainfallFileName = "CO3005.ndc";
    call.rainfallFilePath = enginetest::shippedRecord("CO3005.ndc");
    call.integers[4] = 1949;
    call.integers[5] = 1979;
    call.integers[11] = 1;
    return call;
}

} // namespace

TEST(Cancel, ARunOrATableStoppedByItsHostLeavesNoOutputAndShowsNoError) {
    struct Case {
        const char* name;
        bool designTable;
        int cancelAtQuestion; // 1: before anything is written
    } cases[] = {{"run-at-once", false, 1}, {"run", false, 30}, {"table-at-once", true, 1}, {"table", true, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::EngineCall call(std::string("cancel-") + c.name);
        call.integers[11] = c.designTable ? 1 : 0;
        writeEarlierOutputs(call);
        CancellingHost host(1);
        host.cancelAtQuestion = c.cancelAtQuestion;
        call.run();
        expectCancelledWithoutOutputs(call, host);
        EXPECT_EQ(host.opened, c.cancelAtQuestion > 1 ? 1 : 0);
        EXPECT_EQ(host.questions, c.cancelAtQuestion); // not asked again once stopped
    }
}

TEST(Cancel, ATableStoppedFromAnotherThreadStopsThePassesOnEveryThread) {
    for (int threads : {2, 4}) {
        SCOPED_TRACE(threads);
        enginetest::EngineCall call = thirtyOneYearTable("cancel-threads-" + std::to_string(threads));
        writeEarlierOutputs(call);
        CancellingHost host(threads);
        // Once two areas' worth of passes are done (the workers run the rest of each pass), another
        // thread asks to stop.
        std::thread stopper([&host] {
            std::unique_lock<std::mutex> lock(host.mutex);
            host.progressed.wait(lock, [&] { return !host.positions.empty() && host.positions.back() >= 2; });
            host.cancel = true;
        });
        call.run();
        {
            // A table that ran out without its stop would leave the stopper waiting.
            std::lock_guard<std::mutex> lock(host.mutex);
            host.positions.push_back(kDesignTableAreas);
        }
        host.progressed.notify_all();
        stopper.join();
        expectCancelledWithoutOutputs(call, host);
        std::lock_guard<std::mutex> lock(host.mutex);
        ASSERT_GE(host.positions.size(), 2u);
        EXPECT_LT(host.positions[host.positions.size() - 2], kDesignTableAreas); // stopped before its end
    }
}
