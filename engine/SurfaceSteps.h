// The steps a surface took through a stretch of record, in order, kept compactly for a replay: the runs of
// consecutive 5-minute steps by their first minute, and each step's runoff. The runoff is kept in blocks
// of a fixed size, so that a growing recording never copies what it holds; a design table holds the
// recordings of dozens of areas at once.
#ifndef SEDSIM_SURFACE_STEPS_H
#define SEDSIM_SURFACE_STEPS_H

#include "engine/CacheLineVector.h"
#include "engine/EngineConstants.h"

#include <cstddef>
#include <cstdint>

namespace sedsim {

class SurfaceSteps {
public:
    static constexpr size_t kBlockSteps = size_t{1} << 15; // runoff values per block (256 kB)

    // A reader's place: the next step to take and the run it belongs to.
    struct Position {
        size_t step = 0;
        size_t run = 0;
    };

    // Appends the step starting at `minute` (after the last step's) with its runoff (L/s).
    void add(int64_t minute, double runoffLps) {
        if (size_ == 0 || minute != lastMinute_ + kStepMinutes) runs_.push_back({minute, size_});
        lastMinute_ = minute;
        if (size_ % kBlockSteps == 0) {
            blocks_.emplace_back();
            blocks_.back().reserve(kBlockSteps);
        }
        blocks_.back().push_back(runoffLps);
        ++size_;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Bytes the recording holds.
    size_t bytes() const { return blocks_.size() * kBlockSteps * sizeof(double) + runs_.capacity() * sizeof(Run); }

    // Reading in order from a position: whether every step has been taken, the minute the next one
    // starts (not at the end), and taking it (its runoff, L/s).
    bool ended(const Position& p) const { return p.step == size_; }
    int64_t minute(const Position& p) const {
        const Run& r = runs_[p.run];
        return r.firstMinute + static_cast<int64_t>(p.step - r.firstStep) * kStepMinutes;
    }
    double take(Position& p) const {
        const double runoffLps = blocks_[p.step / kBlockSteps][p.step % kBlockSteps];
        ++p.step;
        if (p.run + 1 < runs_.size() && runs_[p.run + 1].firstStep == p.step) ++p.run;
        return runoffLps;
    }

private:
    struct Run {
        int64_t firstMinute; // absolute minute of the run's first step
        size_t firstStep;    // its index among all the steps
    };
    // On lines of their own: a recording is written by one thread while another thread's pass runs.
    CacheLineVector<Run> runs_;
    CacheLineVector<CacheLineVector<double>> blocks_; // L/s, kBlockSteps per block
    size_t size_ = 0;
    int64_t lastMinute_ = 0;
};

} // namespace sedsim

#endif
