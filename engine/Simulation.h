// The driver of one engine call: the record and the output files, the passes over the rainfall record
// (one normal pass with its restart after the build-up calibration, or the 74 design-table passes that
// PassScheduler orders), the 5-minute time loop that ties runoff, loading, upstream storage, the flow
// share and the settling of every model together, the time-series files and the progress window. The
// report is assembled from the last pass by assembleReport (ReportAssembly.h).
#ifndef SEDSIM_SIMULATION_H
#define SEDSIM_SIMULATION_H

#include "engine/Catalogue.h"
#include "engine/HostCallbackTable.h"
#include "engine/PassScheduler.h"
#include "engine/RunInputs.h"
#include "engine/report/ReportData.h"

#include <atomic>
#include <cstdint>

#include <string>
#include <vector>

namespace sedsim {

struct PassState;
struct RunOutputs;
class RunoffSurface;

// Solids totals of one model over the last pass, kg.
struct ModelMass {
    double totalKg = 0;      // all mass reaching the model
    double tankInflowKg = 0; // mass into the tank (treated share)
    double effluentKg = 0;   // mass leaving the tank
    double removedKg = 0;    // mass settled in the tank
    double bypassedKg = 0;   // mass of the flow above the model's treated flow
};

// Outcome of a run.
struct SimulationResult {
    bool completed = false;
    bool cancelled = false;                      // the host stopped the call: no output file is left
    std::vector<double> runoffTreatedPercent;    // per evaluated main-line model, %
    std::vector<double> overallRemovalPercent;   // per evaluated main-line model, %
    std::vector<double> oilRunoffTreatedPercent; // per oil-line model, %
    std::vector<double> oilOverallRemovalPercent;
    std::vector<ModelMass> modelMasses;    // per evaluated main-line model
    std::vector<ModelMass> oilModelMasses; // per oil-line model
    // Water balance of the last pass, ft3.
    double rainFt3 = 0, runoffFt3 = 0, evaporationFt3 = 0, infiltrationFt3 = 0, surfaceFt3 = 0;
    double continuityErrorPercent = 0; // 100 x (rain - runoff - evap - infil - left) / rain; 0 without rain
    int missingValueCount = 0;         // 99999 values met in the last pass (counted as dry)
    int modelCount = 0;
    int oilModelCount = 0;
};

class Simulation {
public:
    // `inputs`: normalised inputs of the call; `host`: the progress window and error dialogs.
    Simulation(RunInputs inputs, HostCallbackTable host);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Runs the whole call: opens the record (or builds the synthetic year), creates the report file,
    // "temp.tsf" and "rain.tsf" in the report file's folder (and the design-table file in that mode),
    // runs the passes and writes the report. A missing record or an unreadable record line is shown as a
    // "File Error" dialog and returns with completed = false; so is an output file that cannot be created
    // or written in full. A cancel of the host (polled on this thread, seen by the passes of every
    // thread) returns with cancelled = true, nothing shown and the output files removed. Only a failure
    // of the machine itself (memory) throws; the progress window is closed first.
    SimulationResult run();

    // Drainage area of design-table pass k (1-74), acres; `us` chooses the US or the metric series.
    static double designTableAreaAc(int pass, bool us);
    // The same area in the caller's unit (ac or ha).
    static double designTableAreaDisplay(int pass, bool us);
    static constexpr int kDesignTablePasses = 74;

    // Threads that run design-table passes side by side (default: the host's count, else the machine's
    // cores); 1 runs them one after the other. Results are the same either way.
    void setWorkerThreads(int threads) { workerThreads_ = threads < 1 ? 1 : threads; }
    // Whether a pass replays its calibration stretch's runoff after the restart, and a design table
    // records its areas' surfaces together beforehand (default), or each pass computes its own surface
    // throughout. Results are the same either way.
    void setRunoffReplay(bool replay) { runoffReplay_ = replay; }

private:
    class DesignPasses;
    SimulationResult runUnguarded();
    // Runs a pass over the record; `afterRestart`: `s` is a copy of a state taken at the pass's
    // calibration restart (the rest of the pass runs, replaying the stretch's runoff). Cancelled when
    // the host stops the call.
    PassOutcome runPass(PassState& s, double areaAc, double imperviousFraction, SimulationResult& result,
                        bool afterRestart = false);
    void resetPass(PassState& s, double areaAc, double imperviousFraction);
    // The surface a pass starts with: the site's, over `areaAc`; a design table's width follows the area.
    RunoffSurface passSurface(const PassState& s, double areaAc, double imperviousFraction) const;
    // Steps (or jumps) from the current time to `minute` without rain.
    void advanceTo(PassState& s, int64_t minute);
    // Whether the surface takes a step now (when replaying: whether the stretch took one).
    static bool surfaceSteps(const PassState& s);
    // Ends a replay: the surface of the restart moment continues.
    static void takeOverSurface(PassState& s);
    // One 5-minute step with rain `rainFtPerS` (ft/s): runoff, loading, storage, flow share, settling.
    void computeStep(PassState& s, double rainFtPerS);
    void flushQuarter(PassState& s);
    void flushIdleSteps(PassState& s);
    // True in a calibration stretch that the pass will run again after its restart: the models' results
    // of the stretch are not kept, so the treatment is not computed.
    static bool beforeRestart(const PassState& s);
    void writeEvent(PassState& s, const report::RainfallEvent& event);
    void closeYear(PassState& s);
    void showProgress(PassState& s);
    // Adds the days a design-table pass has run since it last counted to the table's progress.
    static void countDays(PassState& s);
    // Whether the host has stopped the call. On the caller's thread (`callerThread`) the host is asked;
    // other threads see what it answered.
    bool stopRequested(bool callerThread);
    // Removes the call's output files (a cancelled call leaves none).
    void removeOutputs(RunOutputs& outputs) const;
    RunInputs in_;
    HostCallbackTable host_;
    Catalogue catalogue_;
    int workerThreads_ = 1;
    bool runoffReplay_ = true;
    std::atomic<bool> cancelled_{false}; // the host has stopped the call (read by every thread)
    DesignPasses* table_ = nullptr;      // the design table under way (its progress is the whole table's)
};

} // namespace sedsim

#endif
