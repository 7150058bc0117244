#pragma once
// The scenarios of one project run side by side ("Check robustness", `size --scenarios`): every
// scenario of ScenarioTable is one independent run of a copy of the project, in a working folder of
// its own, on as many threads as the caller gives; then the robust recommendation.
#include "core/common/Message.h"
#include "core/project/Project.h"
#include "core/run/DesignSummary.h"
#include "core/run/Scenarios.h"
#include "core/run/SimulationRun.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace tarnsize {

class EngineLibrary;

// One scenario's run, with what the plain run says of it: each line's design summary, the water balance
// and the record's missing values.
struct ScenarioResult {
    QString name;                             // ScenarioDefinition::name
    QString meaning;                          // what the scenario stands for in this project (ScenarioMeaning)
    bool applies = true;                      // false: not run for this project (`note` says why)
    QString note;                             // what the scenario used, or why it does not apply
    DesignSummaryTable table;                 // main line: every model's removal and runoff treated, the recommendation
    DesignSummaryTable oilTable;              // the oil/sediment line, when the run sizes it (ScenarioOutcome::oilLine)
    double continuityErrorPercent = 0.0;      // %, the run's water balance
    std::optional<QString> continuityWarning; // the water balance beyond kContinuityWarningPercent
    int missingValueCount = 0;                // record values coded missing, counted as dry
    double runoffVolumeFt3 = 0.0;             // ft3, runoff leaving the surface over the record
};

struct ScenarioOutcome {
    enum class Status { Completed, Failed, Cancelled };
    Status status = Status::Failed;
    std::optional<Message> message; // why the scenarios did not complete (the failing scenario named)
    QList<ScenarioResult> results;  // ScenarioTable's order
    bool oilLine = false;           // the oil/sediment line is sized in every scenario (the edition shows it)
    int robustModel = -1;           // 1-based model meeting the objective in every scenario run, -1: none
    int robustOilModel = -1;        // the same of the oil/sediment line (-1 without it)
    QString robustName() const;     // its name, "" when none
    QString robustOilName() const;

    bool completed() const { return status == Status::Completed; }
};

// The scenario's line of the legend: its meaning, then what it used ("Here: ...") or why it did not
// run ("Not run: ...").
QString ScenarioLegend(const ScenarioResult& result);

class ScenarioRun {
public:
    // `engine` and `progress` must outlive the run. `folders.workingFolder()` receives one temporary
    // folder per call (removed at the end) holding a folder per scenario. `threads` (at least 1) is the
    // number of scenarios run at once.
    ScenarioRun(EngineLibrary& engine, RunFolders folders, int threads);

    // Called on the caller's thread as scenarios end: how many have ended of how many.
    using Progress = std::function<void(int done, int total)>;

    // Runs every scenario of ScenarioTable for `project` (left unchanged), sizing every line the plain
    // run sizes: the main line, and the oil/sediment line when `showOilLine` (the edition shows it).
    // `mainLineCode` heads the main table ("BRX").
    ScenarioOutcome run(const Project& project, bool showOilLine, const QString& mainLineCode,
                        const Progress& progress = {});

    // Stops the scenarios: from any thread; run() then returns Cancelled promptly.
    void requestCancel();

private:
    EngineLibrary& engine_;
    RunFolders folders_;
    int threads_;
    std::atomic<bool> cancel_{false};
    std::mutex cancelMutex_;
    std::function<void()> cancelRunning_; // set while run() is under way (guarded by cancelMutex_)
};

} // namespace tarnsize
