#pragma once
// One simulation run ("Run Simulation"): the three checks of the project, the engine call, the
// results read back from the report file, the recommendation of both model lines, the derived
// result series and the design summary tables.
#include "core/common/Message.h"
#include "core/project/Project.h"
#include "core/run/DesignSummary.h"
#include "core/run/ReportSections.h"
#include "engine/sedsim.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace tarnsize {

class EngineHost;
class EngineLibrary;

// Where a run finds the station records and writes its working files.
struct RunFolders {
    QString installFolder; // absolute installation folder (holds "Rainfall/")
    // Folder of "temp.out", "temp.tsf", "rain.tsf" and "tss.tsf"; empty means installFolder +
    // "/Rainfall", where the program keeps them. Separate folders let runs go side by side.
    QString workFolder;

    QString workingFolder() const;
    QString reportFilePath() const;     // workingFolder() + "/temp.out"
    QString timeseriesFilePath() const; // workingFolder() + "/temp.tsf"
};

// Creates the working folder `path` when it is missing; the message when it cannot be created.
std::optional<Message> MakeWorkingFolder(const QString& path);

// The warnings that stop a run before the engine is called.
Message AreaOrImperviousnessMissing(); // W1
Message RainfallStationMissing();      // W2
Message RainfallStationFileMissing();  // W3

// The checks made before the engine runs, in order: CheckStationInputs, CheckRecordPeriod and
// CheckProjectValues. Returns the first warning, or nothing.
std::optional<Message> CheckRunInputs(Project& project, const QString& installFolder);

// `ImperviousArea` above 0 (W1), a station chosen (`RainfallFilePath` not empty, W2), and the station's
// record file present (W3) as a regular file a record can be (RecordFileRefused). A record path that
// does not exist (a project saved on another installation) is rebuilt in `installFolder`'s "Rainfall"
// folder from `StationCode` and `StationId` (without leading zeros, and else padded to four digits as
// station files are named) and stored in `RainfallFilePath`.
std::optional<Message> CheckStationInputs(Project& project, const QString& installFolder);

// The record file at `path` exists but cannot be a record: a folder, a named pipe, a device, a link
// loop, a file too large (kRecordFileLimit); the warning names the path and the reason. Nothing for a
// record that can be read, or for a missing file (W3 is the caller's).
std::optional<Message> RecordFileRefused(const QString& path);

// The run reads the whole record, so its period is the record's: `StartYear` and `EndYear` become the
// years of the record's first and last day. A project whose years lie outside them (written for
// another record) is refused with "Error - Rainfall Period"; years 0 (none given) take the record's. A
// record whose years cannot be read is left to the engine.
std::optional<Message> CheckRecordPeriod(Project& project);

// The project's values in its own terms (field, value, bound): the site values within their physical
// bounds (ValueBounds.h), a width above 0 for an area above 0, 1 to 30 particle classes of which at
// least one stormwater class, each heavier than water and of a size above 0, a diverter flow above 0.
// The warning "Error - Project Value Out of Range", or nothing.
std::optional<Message> CheckProjectValues(const Project& project);
Message ProjectValueOutOfRange(const QString& fault);

// The run's water balance: 100 x (rain - runoff - evaporation - infiltration - water left on the surface)
// / rain. The surface's reservoirs are solved with a step of at most five minutes; a balance that is
// off by more than 1 % of the rain means the site values push the method past what it solves
// (results are shown with a warning), by more than 10 % that its results describe no site (the run
// fails, its results are not kept).
constexpr double kContinuityWarningPercent = 1.0;  // %
constexpr double kContinuityFailurePercent = 10.0; // %

// The warning of a run whose continuity error `percent` lies beyond kContinuityWarningPercent (either
// sign); nothing within it.
std::optional<QString> ContinuityWarning(double percent);

// A completed run that sizes nothing: none of the site's runoff reached any main-line model (every
// treated share and every removal 0, as the report gives them), so no model can be recommended or
// refused. A site of a patch of pavement or an imperviousness of a few thousandths of a percent gives
// such a run (its runoff rounds away).
bool SizesNothing(const Project& project);
// Its message: the record's runoff volume and the site's area and imperviousness.
Message RunoffTooSmallToSize(const Project& project, const SedsimRunSummary& summary);

struct RunOutcome {
    enum class Status {
        Completed,          // results read, recommendation made
        Stopped,            // a check failed or the engine could not be bound: nothing was run
        EngineFailed,       // the engine reported an error ("File Error") and wrote no usable results
        NoResults,          // the engine returned without its report or time-series file
        Cancelled,          // stopped by requestCancel() or the host: no results, the last run's files kept
        WaterBalanceFailed, // the run's continuity error lies beyond kContinuityFailurePercent
        NoRunoff,           // the run sized nothing (SizesNothing): its results are not kept
    };
    Status status = Status::Stopped;
    std::optional<Message> message; // the warning or error of a run that did not complete
    SedsimRunSummary summary{};     // continuity error, missing record values, models evaluated
    TreatedFlowRates mainRates;     // treated flow per model (the run's flow unit), as read
    TreatedFlowRates oilRates;
    DesignSummaryTable mainTable;
    DesignSummaryTable oilTable;
    Message derivedSeriesProblem;             // the derived series could not be written (the run then fails with it)
    std::optional<QString> continuityWarning; // a completed run's water balance beyond the warning limit

    bool completed() const { return status == Status::Completed; }
};

class SimulationRun {
public:
    // `engine` is bound on the first run; `host` (may be null) shows the engine's progress and
    // error dialogs; both must outlive the run.
    SimulationRun(EngineLibrary& engine, RunFolders folders, EngineHost* host = nullptr);

    // Runs `project`: checks, stale working files removed with the results they held (results
    // zeroed, recommendations -1, `ResultsAvailable` false), `ReportFilePath` set to the working
    // folder's "temp.out", the engine called, texts and numbers copied back, then (when the engine
    // completed and wrote both files) `RunoffTreated`, `ModelRemoval`, `OilRunoffTreated`,
    // `OilModelRemoval` from the report, `RecommendedModel`, `RecommendedOilModel`, the derived
    // series (`showOilLine`: the edition shows the oil line) and `ResultsAvailable`.
    // `mainLineCode` heads the main table ("BRX").
    RunOutcome run(Project& project, bool showOilLine, const QString& mainLineCode);

    // Stops the run: from any thread, before or during run(), which then returns Cancelled promptly.
    void requestCancel() { cancel_.store(true); }

    // Called once when the working folder's lock (WorkFolderLock) is held by another process and the
    // run waits for it, with that process's id.
    void setWaitNotice(std::function<void(qint64 holderPid)> notice) { waitNotice_ = std::move(notice); }

private:
    EngineLibrary& engine_;
    RunFolders folders_;
    EngineHost* host_;
    std::atomic<bool> cancel_{false};
    std::function<void(qint64)> waitNotice_;
};

} // namespace tarnsize
