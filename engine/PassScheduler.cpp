#include "engine/PassScheduler.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace sedsim {

PassOutcome PassScheduler::run(PassSeries& series, int passCount, int workerThreads) {
    if (workerThreads < 2) {
        for (int k = 0; k < passCount; ++k) {
            const PassOutcome o = series.runWhole(k);
            if (o == PassOutcome::RecordError || o == PassOutcome::Cancelled) return o;
        }
        return PassOutcome::Done;
    }

    // The calibration stretches (caller's thread) feed the remainders to the workers as soon as each is
    // ready. `remainder[k]` is written before pass k is published through `produced` under the lock.
    std::vector<char> remainder(static_cast<size_t>(passCount), 0);
    std::mutex mutex;
    std::condition_variable ready;    // a remainder is published, or the series stops
    std::condition_variable finished; // a worker has left
    int produced = 0;      // passes whose calibration stretch is done
    int next = 0;          // next pass to take for its remainder
    bool producing = true; // the caller's thread still makes calibration stretches
    PassOutcome stopped = PassOutcome::Done; // the first record error or cancel: start no further pass
    std::exception_ptr failure;
    int workersLeft = 0;
    auto stop = [&](PassOutcome why, std::exception_ptr e) {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopped == PassOutcome::Done) stopped = why;
        if (e && !failure) failure = e;
        ready.notify_all();
    };
    auto isStopped = [&] { return stopped != PassOutcome::Done; };
    auto work = [&](bool callerThread) {
        try {
            while (true) {
                int k;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    ready.wait(lock, [&] { return isStopped() || next < produced || !producing; });
                    if (isStopped() || next >= produced) return; // stopped, or nothing more will come
                    k = next++;
                }
                if (!remainder[static_cast<size_t>(k)]) continue; // the pass ran through in its stretch
                const PassOutcome o = series.finish(k, callerThread);
                if (o == PassOutcome::RecordError || o == PassOutcome::Cancelled) {
                    stop(o, nullptr);
                    return;
                }
            }
        } catch (...) {
            stop(PassOutcome::RecordError, std::current_exception());
        }
    };
    auto worker = [&] {
        work(false);
        std::lock_guard<std::mutex> lock(mutex);
        --workersLeft;
        finished.notify_all();
    };

    std::vector<std::thread> helpers;
    try {
        for (int t = 1; t < workerThreads; ++t) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++workersLeft;
            }
            try {
                helpers.emplace_back(worker);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex);
                --workersLeft;
                throw;
            }
        }
        for (int k = 0; k < passCount; ++k) {
            bool halt = false;
            while (!halt) {
                int waiting = -1; // a remainder the caller's thread takes first
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    halt = isStopped();
                    if (!halt && next < produced && series.holdsTooMuch()) waiting = next++;
                }
                if (waiting < 0) break;
                if (remainder[static_cast<size_t>(waiting)]) {
                    const PassOutcome o = series.finish(waiting, true);
                    if (o == PassOutcome::RecordError || o == PassOutcome::Cancelled) {
                        stop(o, nullptr);
                        halt = true;
                    }
                }
            }
            if (halt) break;
            const PassOutcome o = series.runToCalibration(k);
            if (o == PassOutcome::RecordError || o == PassOutcome::Cancelled) {
                stop(o, nullptr);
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
        stop(PassOutcome::RecordError, std::current_exception());
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        producing = false;
    }
    ready.notify_all();
    work(true); // returns at once once the series has stopped
    // The workers run out their last passes; the caller's thread keeps talking to the host meanwhile.
    while (true) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (finished.wait_for(lock, std::chrono::milliseconds(kWaitingIntervalMs),
                                  [&] { return workersLeft == 0; }))
                break;
        }
        try {
            if (series.waiting()) stop(PassOutcome::Cancelled, nullptr);
        } catch (...) {
            stop(PassOutcome::RecordError, std::current_exception());
        }
    }
    for (std::thread& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
    return stopped;
}

} // namespace sedsim
