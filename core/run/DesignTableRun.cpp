#include "core/run/DesignTableRun.h"

#include "core/common/SaveWholeFile.h"
#include "core/project/ProjectOperations.h"
#include "core/run/EngineArguments.h"
#include "core/run/EngineHost.h"
#include "core/run/EngineLibrary.h"
#include "core/run/ErrorRecordingHost.h"
#include "core/run/WorkFolderLock.h"
#include "core/run/WorkingSet.h"
#include "core/stations/StationFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tarnsize {

namespace {

// The engine writes a table's working files and the table itself into a staging folder of its own in
// the working folder, removed with them; the station's ".tbl" is replaced by the new one in one rename
// once it is whole, so a table stopped, killed or failed at any moment leaves the old table.
const QString kDesignTableStagingTemplate = QStringLiteral(".run-XXXXXX");

// Above this many seconds the time is told in minutes.
constexpr int kLongestTimeInSeconds = 90;

// Restores the engine's design-table flag whatever way the call is left.
class DesignTableModeScope {
public:
    explicit DesignTableModeScope(Project& project) : project_(project) { project_.DesignTableMode = 1; }
    ~DesignTableModeScope() { project_.DesignTableMode = 0; }
    DesignTableModeScope(const DesignTableModeScope&) = delete;
    DesignTableModeScope& operator=(const DesignTableModeScope&) = delete;

private:
    Project& project_;
};

} // namespace

QString DesignTableTemplateName(DesignTableKind kind) {
    return kind == DesignTableKind::Summary ? QStringLiteral("template_dt.html") : QStringLiteral("template_lt.html");
}

int DesignTableSeconds(int years) {
    return std::max(1, static_cast<int>(std::ceil(std::max(years, 0) * kDesignTableSecondsPerRecordYear)));
}

QString DesignTableIntroText(int years) {
    QString text = QStringLiteral(
        "The design table may be used as a quick reference.  The table is based on parameters specified in previous "
        "steps (except drainage area and imperviousness).  ");
    if (years <= 0) return text + QStringLiteral("Please select a rainfall station to see how long the table takes.");
    const int seconds = DesignTableSeconds(years);
    if (seconds <= kLongestTimeInSeconds) {
        return text + QStringLiteral("Please allow about %1 second%2 to generate table (%3 year%4 of record).")
                          .arg(seconds)
                          .arg(seconds == 1 ? QString() : QStringLiteral("s"))
                          .arg(years)
                          .arg(years == 1 ? QString() : QStringLiteral("s"));
    }
    const int minutes = (seconds + 59) / 60;
    return text + QStringLiteral("Please allow about %1 minutes to generate table (%2 years of record).")
                      .arg(minutes)
                      .arg(years);
}

QString DetailedDesignTableText(const QString& units) {
    return units == QLatin1String("US")
               ? QStringLiteral("Select to output a detailed design table for drainage areas from 0.1 ac to 20 ac.")
               : QStringLiteral("Select to output a detailed design table for drainage areas from 0.1 ha to 7.4 ha.");
}

std::optional<Message> CheckDesignTableInputs(Project& project, const QString& installFolder) {
    // The run's own station checks; its first check (the area) does not apply to a design table,
    // which takes its areas from the engine's table, so a probe copy passes it.
    Project probe = project;
    probe.ImperviousArea = 1.0f;
    std::optional<Message> warning = CheckRunInputs(probe, installFolder);
    project.RainfallFilePath = probe.RainfallFilePath;
    project.StartYear = probe.StartYear; // the record's period, as the run takes it
    project.EndYear = probe.EndYear;
    return warning;
}

DesignTableRun::DesignTableRun(EngineLibrary& engine, RunFolders folders, EngineHost* host, QString tableFolder)
    : engine_(engine), folders_(std::move(folders)), host_(host), tableFolder_(std::move(tableFolder)) {}

DesignTableOutcome DesignTableRun::run(Project& project) {
    DesignTableOutcome outcome;
    const QString folder = tableFolder_.isEmpty() ? folders_.installFolder : tableFolder_;
    const std::optional<QString> tablePath =
        StationFiles::DesignTableFilePath(folder, project.StationCode, project.StationId);
    if (tablePath) outcome.tablePath = *tablePath;
    if (auto warning = CheckDesignTableInputs(project, folders_.installFolder)) {
        outcome.message = warning;
        return outcome;
    }
    if (!tablePath) { // a station name that would leave the folder (from a project file)
        outcome.message = RainfallStationMissing();
        return outcome;
    }
    if (auto missing = engine_.bind()) {
        outcome.message = missing;
        return outcome;
    }
    const QDir work(folders_.workingFolder());
    if (auto problem = MakeWorkingFolder(work.absolutePath())) {
        outcome.message = problem;
        return outcome;
    }
    const Message cancelled{QStringLiteral("Design Table"),
                            QStringLiteral("The design table was cancelled; no table was written."),
                            MessageIcon::Information};
    // One run at a time in a folder; what killed runs staged there is theirs no more.
    WorkFolderLock folderLock;
    if (auto problem = folderLock.acquire(work.absolutePath(), waitNotice_,
                                          [this] { return cancel_.load() || (host_ && host_->cancelRequested()); })) {
        outcome.status = cancel_.load() || (host_ && host_->cancelRequested()) ? DesignTableOutcome::Status::Cancelled
                                                                               : DesignTableOutcome::Status::Stopped;
        outcome.message =
            outcome.status == DesignTableOutcome::Status::Cancelled
                ? cancelled
                : Message{QStringLiteral("Design Table"), *problem + QLatin1Char('.'), MessageIcon::Critical};
        return outcome;
    }
    RemoveAbandonedStaging(work.absolutePath());
    QTemporaryDir staging(work.filePath(kDesignTableStagingTemplate)); // removed with what the engine wrote
    if (!staging.isValid()) {
        outcome.message = Message{QStringLiteral("Working Folder Missing"),
                                  QStringLiteral("The working folder %1 cannot be written.").arg(work.absolutePath()),
                                  MessageIcon::Critical};
        return outcome;
    }
    // The results of the last run are cleared, as a table's call leaves none the summary could show.
    RemoveWorkingSet(work.absolutePath());
    ForgetResults(project);
    const QString stagedTable = QDir(staging.path()).filePath(QFileInfo(*tablePath).fileName());
    project.DesignTableFilePath = stagedTable;
    project.ReportFilePath = QDir(staging.path()).filePath(QStringLiteral("temp.out"));

    ErrorRecordingHost host(host_, &cancel_);
    const SedsimHost table = SedsimHostFor(&host);
    {
        DesignTableModeScope mode(project);
        EngineArguments arguments(project);
        if (engine_.setHost()) engine_.setHost()(&table);
        arguments.call(engine_.run(), &outcome.summary);
        if (engine_.setHost()) engine_.setHost()(nullptr);
        arguments.copyBackInto(project);
    }
    // A design table writes no report: whatever the engine left in the result arguments belongs to no
    // run the summary could show (its files go with the staging folder).
    ForgetResults(project);
    project.DesignTableFilePath = *tablePath;
    project.ReportFilePath = folders_.reportFilePath();

    if (outcome.summary.cancelled != 0 || (host_ && host_->cancelRequested())) {
        outcome.status = DesignTableOutcome::Status::Cancelled;
        outcome.message = cancelled;
        return outcome;
    }
    if (host.error || outcome.summary.completed == 0) {
        outcome.status = DesignTableOutcome::Status::EngineFailed;
        outcome.message = host.error
                              ? host.error
                              : Message{QStringLiteral("Design Table"),
                                        QStringLiteral("The simulation engine did not complete the design table."),
                                        MessageIcon::Critical};
        return outcome;
    }
    if (!QFileInfo::exists(stagedTable)) {
        outcome.status = DesignTableOutcome::Status::NoTable;
        outcome.message = Message{QStringLiteral("Design Table"),
                                  QStringLiteral("The simulation engine wrote no design table %1.").arg(*tablePath),
                                  MessageIcon::Critical};
        return outcome;
    }
    // The whole new table takes the old one's name in one step; on another file system it is copied
    // beside it first (SaveWholeFile), which renames it in place the same way.
    if (::rename(QFile::encodeName(stagedTable).constData(), QFile::encodeName(*tablePath).constData()) != 0) {
        const bool otherFileSystem = errno == EXDEV;
        std::optional<QString> problem = QString::fromLocal8Bit(std::strerror(errno));
        if (otherFileSystem) {
            QFile staged(stagedTable);
            problem = staged.open(QIODevice::ReadOnly) ? SaveWholeFile(*tablePath, staged.readAll())
                                                       : std::optional<QString>(staged.errorString());
        }
        if (problem) {
            outcome.status = DesignTableOutcome::Status::NoTable;
            outcome.message =
                Message{QStringLiteral("Design Table"),
                        QStringLiteral("The design table %1 cannot be written: %2.").arg(*tablePath, *problem),
                        MessageIcon::Critical};
            return outcome;
        }
    }
    outcome.status = DesignTableOutcome::Status::Completed;
    return outcome;
}

} // namespace tarnsize
