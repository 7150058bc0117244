/*
 * Runs every scenario of ScenarioTable on worker threads and merges their outcomes. run() checks
 * the inputs, binds the engine, locks the working folder and makes one temporary folder with a
 * numbered folder per scenario. Each ScenarioSlot owns its project copy, preparation, outcome and
 * SimulationRun, so the workers share only the next-index and done counters under one mutex. The
 * caller's thread waits and reports progress; after the joins, results are taken in table order,
 * the first failure ends the outcome, and RobustRecommendation picks a model per line.
 */
#include "core/run/ScenarioRun.h"

#include "core/run/EngineLibrary.h"
#include "core/run/WorkFolderLock.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnsize {

namespace {

const QString kScenarioFolderTemplate = QStringLiteral(".scenarios-XXXXXX");

struct ScenarioSlot {
    Project project;
    ScenarioPreparation preparation;
    RunOutcome outcome;
    std::unique_ptr<SimulationRun> run;
};

Message ScenarioFailure(const QString& name, const Message& cause) {
    // The failing scenario's name goes in front of the cause's text; the title and icon are kept.
    return Message{cause.title, QStringLiteral("Scenario \"%1\": %2").arg(name, cause.text), cause.icon};
}

} // namespace

QString ScenarioOutcome::robustName() const {
    if (robustModel < 1) return QString();
    for (const ScenarioResult& result : results) {
        // The name comes from the first scenario that ran and whose table has at least robustModel
        // rows.
        if (result.applies && robustModel <= result.table.rows.size()) return result.table.rows[robustModel - 1].name;
    }
    return QString();
}

QString ScenarioOutcome::robustOilName() const {
    if (robustOilModel < 1) return QString();
    for (const ScenarioResult& result : results) {
        if (result.applies && robustOilModel <= result.oilTable.rows.size())
            return result.oilTable.rows[robustOilModel - 1].name;
    }
    return QString();
}

QString ScenarioLegend(const ScenarioResult& result) {
    if (result.note.isEmpty()) return result.meaning;
    const QString note = result.note.endsWith(u'.') ? result.note : result.note + u'.';
    return result.meaning + (result.applies ? QStringLiteral(" Here: ") : QStringLiteral(" Not run: ")) + note;
}

ScenarioRun::ScenarioRun(EngineLibrary& engine, RunFolders folders, int threads)
    : engine_(engine), folders_(std::move(folders)), threads_(std::max(1, threads)) {}

void ScenarioRun::requestCancel() {
    // The flag is stored first so that a run() that has not yet installed cancelRunning_ still
    // sees it at its own check. The lock stops run() from clearing cancelRunning_ while it is
    // being called.
    cancel_.store(true);
    std::lock_guard<std::mutex> lock(cancelMutex_);
    if (cancelRunning_) cancelRunning_();
}

ScenarioOutcome ScenarioRun::run(const Project& project, bool showOilLine, const QString& mainLineCode,
                                 const Progress& progress) {
    ScenarioOutcome outcome;
    Project base = project;
    if (auto warning = CheckRunInputs(base, folders_.installFolder)) {
        outcome.message = warning;
        return outcome;
    }
    if (auto missing = engine_.bind()) {
        outcome.message = missing;
        return outcome;
    }
    const QString work = folders_.workingFolder();
    if (auto problem = MakeWorkingFolder(work)) {
        outcome.message = problem;
        return outcome;
    }
    // One run at a time in a folder; what killed runs staged there is theirs no more.
    WorkFolderLock folderLock;
    // The wait for the lock gives up once cancel_ is set; a cancel during that wait returns
    // Cancelled with no message.
    if (auto problem = folderLock.acquire(work, {}, [this] { return cancel_.load(); })) {
        if (cancel_.load()) {
            outcome.status = ScenarioOutcome::Status::Cancelled;
        } else {
            outcome.message =
                Message{QStringLiteral("Working Folder Missing"), *problem + QLatin1Char('.'), MessageIcon::Critical};
        }
        return outcome;
    }
    RemoveAbandonedStaging(work);
    // Every early return comes before any worker starts, and all workers are joined before the
    // later returns. So this folder, and everything the runs put in it, is removed only after all
    // runs have ended.
    QTemporaryDir scenarioFolders(QDir(work).filePath(kScenarioFolderTemplate)); // removed with the runs' files
    if (!scenarioFolders.isValid()) {
        outcome.message =
            Message{QStringLiteral("Working Folder Missing"),
                    QStringLiteral("The working folder %1 cannot be written.").arg(work), MessageIcon::Critical};
        return outcome;
    }

    const QList<ScenarioDefinition>& table = ScenarioTable();
    const int count = static_cast<int>(table.size());
    std::vector<ScenarioSlot> scenarioRuns(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QString folder = QDir(scenarioFolders.path()).filePath(QString::number(i));
        // Every SimulationRun is made before any thread starts, so cancelRunning_ can also reach
        // runs that have not begun yet.
        scenarioRuns[i].run = std::make_unique<SimulationRun>(engine_, RunFolders{folders_.installFolder, folder});
    }
    {
        std::lock_guard<std::mutex> lock(cancelMutex_);
        // Captures scenarioRuns by reference; it is cleared below before that vector goes away.
        cancelRunning_ = [&scenarioRuns] {
            for (ScenarioSlot& slot : scenarioRuns) slot.run->requestCancel();
        };
    }
    // Covers a cancel that set the flag before cancelRunning_ was installed and so found nothing
    // to call.
    if (cancel_.load()) cancelRunning_();

    std::mutex mutex;
    std::condition_variable ended;
    int next = 0;
    int done = 0;
    const auto work_on_scenarios = [&] {
        for (;;) {
            int i = 0;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (next >= count) return;
                // Each worker claims the next unclaimed index, so every scenario is taken once,
                // whatever the thread count.
                i = next++;
            }
            ScenarioSlot& slot = scenarioRuns[static_cast<size_t>(i)];
            slot.project = base;
            const QString folder = QDir(scenarioFolders.path()).filePath(QString::number(i));
            // A scenario reached after a cancel skips its work but is still counted as done, so
            // the waiting loop still reaches count.
            if (!cancel_.load()) {
                if (auto problem = MakeWorkingFolder(folder))
                    slot.preparation.failure = problem;
                else
                    slot.preparation = PrepareScenario(slot.project, table[i], folder);
                if (!slot.preparation.failure && slot.preparation.applies)
                    slot.outcome = slot.run->run(slot.project, showOilLine, mainLineCode);
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++done;
            }
            ended.notify_one();
        }
    };
    std::vector<std::thread> workers;
    // No more threads than scenarios; with an empty table no thread starts and the loop below
    // never waits.
    const int threadCount = std::min(threads_, count);
    for (int t = 0; t < threadCount; ++t) workers.emplace_back(work_on_scenarios);
    {
        std::unique_lock<std::mutex> lock(mutex);
        int reported = 0;
        while (reported < count) {
            // Several scenarios may end between wake-ups, so reported jumps straight to done. For
            // example, done going from 2 to 4 at once gives one progress(4, count) call. The mutex
            // is released around the callback so a slow caller does not hold up the workers.
            ended.wait(lock, [&] { return done > reported; });
            reported = done;
            if (progress) {
                lock.unlock();
                progress(reported, count);
                lock.lock();
            }
        }
    }
    for (std::thread& worker : workers) worker.join();
    {
        std::lock_guard<std::mutex> lock(cancelMutex_);
        // Cleared before scenarioRuns is destroyed, so a later requestCancel cannot call into runs
        // that no longer exist.
        cancelRunning_ = nullptr;
    }

    // Any cancel, even one arriving after every scenario has ended, discards all results.
    if (cancel_.load()) {
        outcome.status = ScenarioOutcome::Status::Cancelled;
        outcome.message =
            Message{QStringLiteral("Scenarios Cancelled"),
                    QStringLiteral("The scenarios were cancelled; no results were kept."), MessageIcon::Information};
        return outcome;
    }
    for (int i = 0; i < count; ++i) {
        ScenarioSlot& slot = scenarioRuns[static_cast<size_t>(i)];
        // Scenarios are checked in table order, so the earliest failing one is reported even when
        // later ones ran.
        if (slot.preparation.failure) {
            outcome.message = ScenarioFailure(table[i].name, *slot.preparation.failure);
            return outcome;
        }
        ScenarioResult result;
        result.name = table[i].name;
        result.meaning = ScenarioMeaning(table[i], base);
        result.applies = slot.preparation.applies;
        result.note = slot.preparation.note;
        if (result.applies) {
            // A run that ends without a message of its own gets a generic "Simulation Failed"
            // cause; a cancelled run keeps the Cancelled status.
            if (!slot.outcome.completed()) {
                outcome.message = ScenarioFailure(
                    table[i].name,
                    slot.outcome.message.value_or(Message{QStringLiteral("Simulation Failed"),
                                                          QStringLiteral("the run failed"), MessageIcon::Critical}));
                if (slot.outcome.status == RunOutcome::Status::Cancelled)
                    outcome.status = ScenarioOutcome::Status::Cancelled;
                return outcome;
            }
            result.table = slot.outcome.mainTable;
            if (showOilLine) result.oilTable = slot.outcome.oilTable;
            result.continuityErrorPercent = slot.outcome.summary.continuity_error_percent;
            result.continuityWarning = slot.outcome.continuityWarning;
            result.missingValueCount = slot.outcome.summary.missing_value_count;
            result.runoffVolumeFt3 = slot.outcome.summary.runoff_volume_ft3;
        }
        outcome.results.append(result);
    }
    // A robust pick per line, over the scenarios that ran.
    QList<const DesignSummaryTable*> tables;
    QList<const DesignSummaryTable*> oilTables;
    for (const ScenarioResult& result : outcome.results) {
        // Only scenarios that ran take part; the others keep default tables.
        if (!result.applies) continue;
        tables.append(&result.table);
        oilTables.append(&result.oilTable);
    }
    outcome.oilLine = showOilLine;
    outcome.robustModel = RobustRecommendation(tables, base);
    // Without the oil line, robustOilModel stays -1 and robustOilName gives "".
    if (showOilLine) outcome.robustOilModel = RobustRecommendation(oilTables, base);
    outcome.status = ScenarioOutcome::Status::Completed;
    return outcome;
}

} // namespace tarnsize
