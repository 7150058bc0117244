// The order and the threads of the design-table passes.
//
// Pass k depends on pass k-1 only through the calibrated build-up, and the calibration is made over
// the first months of the pass. With one thread the passes run whole, one after the other. With more,
// the calibration stretches run first, one after the other, on the caller's thread; each pass whose
// stretch is done is handed to the workers, which run its remainder (the whole record) side by side
// with the others; once every stretch is made, the caller's thread works through the rest as well. While
// the series holds too much memory, the caller's thread runs waiting remainders before the next stretch.
// The results are those of the one-thread order.
//
// Any pass's record error or cancel ends the series, on whichever thread it came: no further pass is
// started, the passes under way run out (a cancel stops them too), and run() returns the first such
// outcome. An exception of a pass (memory) ends the series the same way and is rethrown on the
// caller's thread. While the caller's thread has no pass to run and waits for the workers, it calls
// waiting() every few milliseconds.
#ifndef SEDSIM_PASS_SCHEDULER_H
#define SEDSIM_PASS_SCHEDULER_H

namespace sedsim {

enum class PassOutcome { Done, Calibrated, RecordError, Cancelled };

// The passes of a series as the scheduler drives them; k counts from 0.
class PassSeries {
public:
    virtual ~PassSeries() = default;
    // Runs pass k whole on the caller's thread (passes in order).
    virtual PassOutcome runWhole(int k) = 0;
    // Runs pass k up to its calibration restart on the caller's thread (passes in order). Calibrated:
    // the pass's state is kept for finish(k). Done: the pass ran through without a calibration.
    virtual PassOutcome runToCalibration(int k) = 0;
    // Runs the rest of a pass whose runToCalibration gave Calibrated, on any thread; `callerThread`
    // tells whether it may talk to the host. Returns Done, RecordError or Cancelled.
    virtual PassOutcome finish(int k, bool callerThread) = 0;
    // Whether the passes under way hold so much memory that the caller's thread should run a waiting
    // remainder before it makes another stretch (any thread may ask).
    virtual bool holdsTooMuch() const { return false; }
    // The caller's thread waits for the workers' passes: it may talk to the host (progress, cancel).
    // Returns true when the series is to stop (the passes under way then stop as well).
    virtual bool waiting() { return false; }
};

class PassScheduler {
public:
    // Runs `passCount` passes of `series` on `workerThreads` threads (the caller's counted; < 2 runs
    // them one after the other). Done when every pass is done, else RecordError or Cancelled.
    static PassOutcome run(PassSeries& series, int passCount, int workerThreads);
    // How often the caller's thread calls waiting() while it waits, ms.
    static constexpr int kWaitingIntervalMs = 20;
};

} // namespace sedsim

#endif
