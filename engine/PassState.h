// Everything one series of passes holds while it runs: the call-wide parts (the record, the loading,
// the models) and the per-pass accumulators. The design-table scheduler copies a state, whole, for the
// rest of a pass that runs on another thread; the report is assembled from the state of the last pass.
#ifndef SEDSIM_PASS_STATE_H
#define SEDSIM_PASS_STATE_H

#include "engine/CacheLineVector.h"
#include "engine/FlowShare.h"
#include "engine/RainfallSource.h"
#include "engine/RunoffSurface.h"
#include "engine/StorageRouting.h"
#include "engine/SurfaceGroup.h"
#include "engine/report/AnnualResults.h"
#include "engine/report/RainfallStatistics.h"
#include "engine/solids/FlowRateTables.h"
#include "engine/solids/OilSedimentLine.h"
#include "engine/solids/ParticleClass.h"
#include "engine/solids/SettlingTankBank.h"
#include "engine/solids/TssLoading.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sedsim {

// A rainfall source that copies by cloning, so that a state can be copied for a worker.
class SourceHandle {
public:
    SourceHandle() = default;
    SourceHandle(const SourceHandle& o) : p_(o.p_ ? o.p_->clone() : nullptr) {}
    SourceHandle& operator=(const SourceHandle& o) {
        p_ = o.p_ ? o.p_->clone() : nullptr;
        return *this;
    }
    SourceHandle& operator=(std::unique_ptr<RainfallSource> p) {
        p_ = std::move(p);
        return *this;
    }
    RainfallSource* operator->() const { return p_.get(); }
    RainfallSource& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    std::unique_ptr<RainfallSource> p_;
};

struct RunOutputs; // the files of one call (owned by the driver)

// The surface's runoff replayed instead of computed. Over a calibration stretch: recorded in the stretch
// and replayed when the pass runs the same stretch again after its restart; the surface depends on the
// record alone, so the second time it would compute the same steps to the last bit. At the restart day
// the surface as it stood at the restart takes over. Over the whole record: a recording made before the
// pass (a design table's areas stepped together), replayed from the start and again after the restart;
// a step it does not hold is one of a surface without water (no runoff), and at the end of the record
// the recorded surface takes over.
struct SurfaceReplay {
    bool recording = false; // the stretch records its steps
    bool replaying = false; // the rerun takes them
    SurfaceSteps steps;
    const RecordedSurface* whole = nullptr;        // the whole record's steps, instead of `steps` (not owned)
    SurfaceSteps::Position next;                   // next step to replay
    std::optional<RunoffSurface> surfaceAtRestart; // the surface when the stretch ended
    int64_t restartDayStart = -1; // minute of the day at which the stretch ended; -1: at the end of the record

    const SurfaceSteps& taken() const { return whole ? whole->steps : steps; }
};

// Aligned to whole cache lines: the states of passes that run side by side (a vector of them) share no
// line, so that a step written by one thread does not evict what the other reads.
struct __attribute__((visibility("hidden"), aligned(kCacheLineBytes))) PassState {
    // Call-wide.
    SourceHandle source;
    RunOutputs* out = nullptr;
    bool showProgress = true;       // only the caller's thread talks to the host
    bool stopAtCalibration = false; // end the pass when the build-up calibration restarts it
    bool designMode = false;
    bool constantIntensity = false;
    std::vector<solids::ParticleClass> classes;
    std::optional<solids::TssLoading> loading, oilLoading;
    std::optional<solids::SettlingTankBank> tanks;
    std::optional<solids::OilSedimentLine> oilLine;
    std::vector<double> zeroMasses, oilZeroMasses;
    double dwfLps = 0;       // L/s, dry weather flow
    double splitterLps = -1; // L/s, splitter limit; negative without a splitter
    std::string progressTitle;
    // A design table's progress: days of record its passes have run, all threads together (each pass
    // counts the days after its calibration restart, or all of them when it makes none), and the days
    // of the record.
    std::atomic<int64_t>* daysDone = nullptr;
    int64_t recordDays = 0;

    // Per pass.
    std::optional<RunoffSurface> surface;
    const RecordedSurface* recordedSurface = nullptr; // the pass's surface, computed beforehand (not owned)
    SurfaceReplay replay;
    std::optional<StorageRouting> routing;
    std::optional<FlowShare> flowShare, oilFlowShare;
    solids::FlowRateTables tables, oilTables;
    report::RainfallStatistics stats;
    report::AnnualResults annual;
    int64_t now = 0;      // absolute minute of the next step's start
    bool started = false; // a day has been read in this pass
    int year = 0, month = 0;
    int64_t pendingIdleSteps = 0; // steps without flow not yet handed to the tanks (their still settling
                                  // over n steps equals n single steps, so they are handed on together)
    int64_t quarter = -1;         // quarter hour of the flow being summed for "temp.tsf"
    int64_t stampDay = -1;        // day number whose "yyyy/mm/dd " prefix is cached in stamp
    std::string stamp;            // time stamp of the last flow line
    double quarterFlowSum = 0;    // L/s summed over the quarter's steps
    int64_t daysCounted = 0;      // days this pass has counted towards daysDone
    int64_t daysPending = 0;      // of those, days not yet added to daysDone
};

} // namespace sedsim

#endif
