#include "engine/PassScheduler.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace sedsim {

PassOutcome PassScheduler::run(PassSeries& series, int passCount, int workerThreads) {
    if (workerThreads < 2) {
        for (int k = 0; k < passCount; ++k)
            if (series.runWhole(k) == PassOutcome::RecordError) return PassOutcome::RecordError;
        return PassOutcome::Done;
    }

    // The calibration stretches (caller's thread) feed the remainders to the workers as soon as each is
    // ready. `remainder[k]` is written before pass k is published through `produced` under the lock.
    std::vector<char> remainder(static_cast<size_t>(passCount), 0);
    std::mutex mutex;
    std::condition_variable ready;
    int produced = 0;      // passes whose calibration stretch is done
    int next = 0;          // next pass to take for its remainder
    bool producing = true; // the caller's thread still makes calibration stretches
    bool failed = false;   // a pass failed (record error or exception): start no further pass
    std::exception_ptr failure;
    auto fail = [&](std::exception_ptr e) {
        std::lock_guard<std::mutex> lock(mutex);
        failed = true;
        if (e && !failure) failure = e;
        ready.notify_all();
    };
    auto work = [&](bool callerThread) {
        try {
            while (true) {
                int k;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    ready.wait(lock, [&] { return failed || next < produced || !producing; });
                    if (failed || next >= produced) return; // failed, or nothing more will come
                    k = next++;
                }
                if (!remainder[static_cast<size_t>(k)]) continue; // the pass ran through in its stretch
                if (series.finish(k, callerThread) == PassOutcome::RecordError) {
                    fail(nullptr);
                    return;
                }
            }
        } catch (...) {
            fail(std::current_exception());
        }
    };

    std::vector<std::thread> helpers;
    auto joinHelpers = [&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            producing = false;
        }
        ready.notify_all();
        for (std::thread& t : helpers) t.join();
    };
    try {
        for (int t = 1; t < workerThreads; ++t) helpers.emplace_back(work, false);
        for (int k = 0; k < passCount; ++k) {
            bool stop = false;
            while (!stop) {
                int waiting = -1; // a remainder the caller's thread takes first
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    stop = failed;
                    if (!failed && next < produced && series.holdsTooMuch()) waiting = next++;
                }
                if (waiting < 0) break;
                if (remainder[static_cast<size_t>(waiting)] &&
                    series.finish(waiting, true) == PassOutcome::RecordError) {
                    fail(nullptr);
                    stop = true;
                }
            }
            if (stop) break;
            const PassOutcome o = series.runToCalibration(k);
            if (o == PassOutcome::RecordError) {
                fail(nullptr);
                break;
            }
            remainder[static_cast<size_t>(k)] = o == PassOutcome::Calibrated;
            {
                std::lock_guard<std::mutex> lock(mutex);
                produced = k + 1;
            }
            ready.notify_one();
        }
    } catch (...) {
        fail(std::current_exception());
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        producing = false;
    }
    ready.notify_all();
    work(true); // returns at once after a failure
    joinHelpers();
    if (failure) std::rethrow_exception(failure);
    return failed ? PassOutcome::RecordError : PassOutcome::Done;
}

} // namespace sedsim
