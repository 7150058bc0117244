#pragma once
// MakeDesignTable up to the document: the station checks of a run (no area check), the results of the
// last run cleared, and the engine called in its design-table mode, which writes one line per
// drainage area into a new ".tbl" file that replaces the station's old one once complete. The
// document built from that file is the report builder's (reports/DesignTableDocuments.h).
#include "core/common/Message.h"
#include "core/project/Project.h"
#include "core/run/SimulationRun.h"
#include "engine/sedsim.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace tarnsize {

class EngineHost;
class EngineLibrary;

// The two design-table commands of step 8.
enum class DesignTableKind {
    Summary,  // "Design Table": template_dt.html
    Detailed, // "Detailed Design Table": template_lt.html
};

// The template file name of a kind ("template_dt.html" or "template_lt.html").
QString DesignTableTemplateName(DesignTableKind kind);

// The engine's time for one year of record in design-table mode (74 passes over that year), in
// seconds: the 31-year design table of the shipped record CO3005 takes 2.8 to 3.2 s on a 2-core machine
// (engine_bench BM_ThirtyOneYearDesignTable, median 2.8 s on idle cores and up to 3.2 s on a shared
// host; the command line's table of a metric project 2.7 to 3.3 s), that is 0.1 s per year of record.
// Step 8 tells the user how long the chosen station's record takes from it; update it with the
// benchmark's median when the engine's speed changes.
constexpr double kDesignTableSecondsPerRecordYear = 0.1;

// Seconds a design table of a record of `years` years takes (at least 1).
int DesignTableSeconds(int years);
// T1 of step 8 for a record of `years` years (0 or less: no station chosen): the quick-reference text
// followed by "Please allow about N seconds to generate table." (or minutes above 90 seconds), or
// "Please select a rainfall station to see how long the table takes." without a station.
QString DesignTableIntroText(int years);
// T2 of step 8: the drainage areas the detailed document lists, which are all the table's areas
// (0.1 to 7.4 ha in metric, 0.1 to 20 ac in US).
QString DetailedDesignTableText(const QString& units);

// The station checks of a run without its area check: W2 when no station is chosen; W3 when its
// record file is missing from the project's path and from the rebuilt path in `installFolder`'s
// "Rainfall" folder (`RainfallFilePath` takes the rebuilt path, as for a run).
std::optional<Message> CheckDesignTableInputs(Project& project, const QString& installFolder);

struct DesignTableOutcome {
    enum class Status {
        Completed,    // the engine wrote the table
        Stopped,      // a check failed, the engine could not be bound or the old table stays
        EngineFailed, // the engine reported an error or completed no pass
        NoTable,      // the engine returned without the table file
        Cancelled,    // stopped by requestCancel() or the host: the old table stays
    };
    Status status = Status::Stopped;
    std::optional<Message> message;
    QString tablePath; // the station's ".tbl" file
    SedsimRunSummary summary{};

    bool completed() const { return status == Status::Completed; }
};

class DesignTableRun {
public:
    // `folders` as for a run (the engine's report and time-series files go to its working folder);
    // `tableFolder` holds the ".tbl" file (empty: the installation folder, as the program keeps it).
    DesignTableRun(EngineLibrary& engine, RunFolders folders, EngineHost* host = nullptr, QString tableFolder = {});

    // MakeDesignTable's run: W2/W3, the working folder's lock (WorkFolderLock), results cleared
    // (the working set removed, results emptied), `DesignTableMode` 1 for the engine call and 0 after
    // it, texts and numbers copied back, `DesignTableFilePath` the ".tbl" named from `StationCode` and
    // `StationId` (ON and 25 give ON0025.tbl). The engine writes the table and its working files in a
    // staging folder of the working folder, removed afterwards; the complete table then replaces the
    // old one in one rename. A table that fails, is cancelled or killed leaves the old ".tbl" as it was.
    DesignTableOutcome run(Project& project);

    // Stops the table: from any thread, before or during run(), which then returns Cancelled promptly
    // (the engine's passes stop on every thread), keeps the old ".tbl" and leaves no working files.
    void requestCancel() { cancel_.store(true); }

    // Called once when the working folder's lock (WorkFolderLock) is held by another process and the
    // table waits for it, with that process's id.
    void setWaitNotice(std::function<void(qint64 holderPid)> notice) { waitNotice_ = std::move(notice); }

private:
    EngineLibrary& engine_;
    RunFolders folders_;
    EngineHost* host_;
    QString tableFolder_;
    std::atomic<bool> cancel_{false};
    std::function<void(qint64)> waitNotice_;
};

} // namespace tarnsize
