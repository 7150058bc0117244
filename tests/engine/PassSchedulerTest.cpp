// The design-table scheduler: every pass runs its stretch in order and its remainder once, and a series
// that holds too much memory has the caller's thread work off waiting remainders first.
#include "engine/PassScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace sedsim;

namespace {
// Passes whose stretches are instant and whose remainders on the workers wait until the caller's thread
// has made the last stretch: a remainder published meanwhile stays waiting until the caller's thread
// takes it, so the order the test sees is the scheduler's, not the timing's.
class RecordedSeries final : public PassSeries {
public:
    RecordedSeries(int passes, bool tooMuch) : finished_(static_cast<size_t>(passes)), tooMuch_(tooMuch) {}

    PassOutcome runWhole(int) override { return PassOutcome::Done; }
    PassOutcome runToCalibration(int k) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        stretches_.push_back(k);
        if (stretches_.size() == finished_.size()) lastStretchMade_.notify_all();
        return PassOutcome::Calibrated;
    }
    PassOutcome finish(int k, bool callerThread) override {
        std::unique_lock<std::mutex> lock(mutex_);
        // A scheduler that waits for the workers before the last stretch would wait for ever: the
        // bound ends the wait and the order check below fails instead.
        if (!callerThread)
            workerWaitedOut_ |= !lastStretchMade_.wait_for(lock, std::chrono::seconds(20),
                                                           [&] { return stretches_.size() == finished_.size(); });
        ++finished_[static_cast<size_t>(k)];
        // A remainder the caller's thread ran while stretches were still to be made.
        if (callerThread && stretches_.size() < finished_.size()) ++callerBeforeLastStretch_;
        return PassOutcome::Done;
    }
    bool holdsTooMuch() const override { return tooMuch_; }

    std::mutex mutex_;
    std::condition_variable lastStretchMade_;
    std::vector<int> stretches_, finished_;
    int callerBeforeLastStretch_ = 0;
    bool workerWaitedOut_ = false;
    bool tooMuch_;
};
} // namespace

TEST(PassScheduler, WhileTheSeriesHoldsTooMuchTheCallersThreadRunsWaitingRemaindersBeforeTheNextStretch) {
    constexpr int kPasses = 6;
    for (bool tooMuch : {false, true}) {
        SCOPED_TRACE(tooMuch);
        RecordedSeries series(kPasses, tooMuch);
        ASSERT_EQ(PassScheduler::run(series, kPasses, 2), PassOutcome::Done);
        EXPECT_EQ(series.stretches_, (std::vector<int>{0, 1, 2, 3, 4, 5})); // in order, each once
        EXPECT_EQ(series.finished_, std::vector<int>(kPasses, 1));          // every remainder once
        EXPECT_FALSE(series.workerWaitedOut_);
        if (tooMuch) {
            EXPECT_GT(series.callerBeforeLastStretch_, 0);
        } else {
            EXPECT_EQ(series.callerBeforeLastStretch_, 0); // the stretches come first
        }
    }
}

TEST(PassScheduler, TheCallersThreadWaitingForTheWorkersCanStopThePassesTheyRun) {
    // The worker's remainder runs until the caller's thread, with nothing left to run, says stop.
    class StoppableSeries final : public PassSeries {
    public:
        PassOutcome runWhole(int) override { return PassOutcome::Done; }
        PassOutcome runToCalibration(int k) override {
            // The second stretch comes once a worker runs the first remainder.
            while (k > 0 && !workerRuns_ && std::chrono::steady_clock::now() < giveUp_)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return PassOutcome::Calibrated;
        }
        PassOutcome finish(int, bool callerThread) override {
            if (callerThread) return PassOutcome::Done;
            workerRuns_ = true;
            while (!stop_ && std::chrono::steady_clock::now() < giveUp_)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return stop_ ? PassOutcome::Cancelled : PassOutcome::Done;
        }
        bool waiting() override {
            ++waits_;
            stop_ = true;
            return true;
        }
        const std::chrono::steady_clock::time_point giveUp_ =
            std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::atomic<bool> workerRuns_{false}, stop_{false};
        int waits_ = 0;
    } series;
    EXPECT_EQ(PassScheduler::run(series, 3, 2), PassOutcome::Cancelled);
    EXPECT_GE(series.waits_, 1);
}
