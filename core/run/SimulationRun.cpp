/*
 * Runs one simulation of a project from start to finish. Checks of the station, the record period
 * and the site values come first, and any of them stops the run with a warning. The engine is then
 * bound, the working folder is created and locked, and the engine writes into a private staging
 * folder while a thread-local host forwards its callbacks. After the call, a cancellation, an
 * engine error, a water balance that does not close, a missing file, a run that sizes nothing or a
 * series that cannot be written each forget the project's results. Otherwise the treated flows are
 * read from the report, both lines get a recommendation, the derived series are written, and the
 * staged files replace the earlier run's set.
 */
#include "core/run/SimulationRun.h"

#include "core/common/RegularFile.h"
#include "core/project/NumberFormat.h"
#include "core/project/ProjectOperations.h"
#include "core/project/Units.h"
#include "core/project/ValueBounds.h"
#include "core/run/DerivedSeries.h"
#include "core/run/EngineArguments.h"
#include "core/run/EngineHost.h"
#include "core/run/EngineLibrary.h"
#include "core/run/ErrorRecordingHost.h"
#include "core/run/Recommendation.h"
#include "core/run/WorkFolderLock.h"
#include "core/run/WorkingSet.h"
#include "core/stations/NdcRecordFile.h"
#include "core/stations/StationFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <mutex>

namespace tarnsize {

namespace {

// These names are resolved against whichever folder a RunFolders names, so the same names serve
// for both the staging folder and the working folder.
const QString kReportFileName = QStringLiteral("temp.out");
const QString kTimeseriesFileName = QStringLiteral("temp.tsf");
// The run's working files (WorkingSet.h). A run writes them into a staging folder of its own inside
// the working folder and puts them in place of the earlier run's set only once it has completed and
// every file was written whole: a run that fails leaves the files of the last good run as they were
// (the project still shows no results).
const QString kStagingTemplate = QStringLiteral(".run-XXXXXX");

// A continuity error as a message shows it: three significant digits.
QString ContinuityText(double percent) { return QString::number(percent, 'g', 3); }

// The engine keeps one host for the whole process, copied when a call begins, and calls it on the
// thread that made the call. So that runs on several threads at once each reach their own host, the
// runs register one shared table that forwards each callback to the host of the calling thread; the
// last run to end registers none again.
thread_local EngineHost* callingThreadHost = nullptr;

// Forwards each engine callback to the host that the current thread registered. On a thread with
// none registered, callbacks do nothing and cancelRequested answers false, so a stray callback
// neither crashes nor cancels.
class CallingThreadHost final : public EngineHost {
public:
    void progressOpen(const QString& windowTitle, const QString& titleText, const QString& leftLabel,
                      const QString& rightLabel, int rangeMin, int rangeMax) override {
        if (callingThreadHost)
            callingThreadHost->progressOpen(windowTitle, titleText, leftLabel, rightLabel, rangeMin, rangeMax);
    }
    void progressUpdate(const QString& titleText, const QString& caption, const QString& valueText,
                        int position) override {
        if (callingThreadHost) callingThreadHost->progressUpdate(titleText, caption, valueText, position);
    }
    void progressClose() override {
        if (callingThreadHost) callingThreadHost->progressClose();
    }
    void errorDialog(const QString& title, const QString& text, const QString& button) override {
        if (callingThreadHost) callingThreadHost->errorDialog(title, text, button);
    }
    bool cancelRequested() override { return callingThreadHost && callingThreadHost->cancelRequested(); }
};

// Registers the calling thread's host for the span of one engine call. The counter, guarded by the
// mutex, installs the shared table only for the first overlapping run and clears it only after the
// last. For example, run A moves the count from 0 to 1 and installs the table; run B moves it from
// 1 to 2 and only sets its thread-local; A ending moves it from 2 to 1 and the table stays; B
// ending moves it from 1 to 0 and the table is removed. When the engine offers no setHost routine,
// only the thread-local is set.
class ScopedEngineHost {
public:
    ScopedEngineHost(EngineLibrary& engine, EngineHost* host) : setHost_(engine.setHost()) {
        callingThreadHost = host;
        if (!setHost_) return;
        std::lock_guard<std::mutex> lock(mutex());
        if (activeRuns()++ == 0) {
            // Static, so the table handed to setHost and the forwarder it points at stay valid for
            // the whole process, long after this constructor returns.
            static CallingThreadHost forwarder;
            static const SedsimHost table = SedsimHostFor(&forwarder);
            setHost_(&table);
        }
    }
    ~ScopedEngineHost() {
        // Cleared even without a setHost routine, so a callback arriving on this thread after the
        // call reaches no host that has already been destroyed.
        callingThreadHost = nullptr;
        if (!setHost_) return;
        std::lock_guard<std::mutex> lock(mutex());
        if (--activeRuns() == 0) setHost_(nullptr);
    }
    ScopedEngineHost(const ScopedEngineHost&) = delete;
    ScopedEngineHost& operator=(const ScopedEngineHost&) = delete;

private:
    // The mutex and the counter are function-local statics, each created on first use and shared
    // by every registration in the process.
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static int& activeRuns() {
        static int count = 0;
        return count;
    }
    SedsimSetHostRoutine setHost_;
};

} // namespace

// An empty workFolder falls back to the installation's "Rainfall" folder. For example,
// installFolder "<install>" gives "<install>/Rainfall".
QString RunFolders::workingFolder() const {
    return workFolder.isEmpty() ? QDir(installFolder).filePath(QStringLiteral("Rainfall")) : workFolder;
}
QString RunFolders::reportFilePath() const { return QDir(workingFolder()).filePath(kReportFileName); }
QString RunFolders::timeseriesFilePath() const { return QDir(workingFolder()).filePath(kTimeseriesFileName); }

Message AreaOrImperviousnessMissing() {
    return {QStringLiteral("Error - Area or Imperviousness Missing"),
            QStringLiteral("Please input the area and imperviousness in Step 2: Site details"), MessageIcon::Warning};
}
Message RainfallStationMissing() {
    return {QStringLiteral("Error - Rainfall Station Missing"),
            QStringLiteral("Please select a rainfall station in Step 4: Rainfall"), MessageIcon::Warning};
}
// OpenRegularFile yields a reason when the path cannot serve as a record, and no reason when it
// can.
std::optional<Message> RecordFileRefused(const QString& path) {
    QFile file(path);
    const std::optional<QString> reason = OpenRegularFile(file, kRecordFileLimit);
    // A missing file is W3's, after the record has been looked for in this installation.
    if (!reason || FileIsMissing(path)) return std::nullopt;
    return Message{QStringLiteral("Error - Rainfall Station Missing"),
                   QStringLiteral("The selected rainfall station's data file %1 %2.").arg(path, *reason),
                   MessageIcon::Warning};
}

Message RainfallStationFileMissing() {
    return {QStringLiteral("Error - Rainfall Station Missing"),
            QStringLiteral("The selected rainfall station's data file does not exist."), MessageIcon::Warning};
}

std::optional<QString> ContinuityWarning(double percent) {
    // The negated comparison makes a NaN percent give no warning. Exactly 1.0 gives none either,
    // while -1.5 does, because the sign is dropped.
    if (!(std::fabs(percent) > kContinuityWarningPercent)) return std::nullopt;
    return QStringLiteral("The run's water balance is off by %1 % of the rain (more than %2 %): the site values "
                          "strain the simulation, and its results may be off by as much.")
        .arg(ContinuityText(percent))
        .arg(kContinuityWarningPercent);
}

bool SizesNothing(const Project& project) {
    // The clamp keeps a bad ModelCount from indexing past the arrays. A count of 0 or below checks
    // no model, so the function returns true and the run ends as NoRunoff.
    const int models = std::clamp(project.ModelCount, 0, kMaxMainModels);
    for (int i = 0; i < models; ++i)
        if (project.RunoffTreated[i] > 0.0f || project.ModelRemoval[i] > 0.0f) return false;
    return true;
}

Message RunoffTooSmallToSize(const Project& project, const SedsimRunSummary& summary) {
    const bool us = project.Units == QLatin1String("US");
    // The summary always gives the volume in cubic feet; a metric project converts it to cubic
    // metres before printing it with three significant digits.
    const double volume = us ? summary.runoff_volume_ft3 : summary.runoff_volume_ft3 * kCubicMetresPerCubicFoot;
    return Message{QStringLiteral("Simulation Failed"),
                   QStringLiteral("The site's runoff over the whole record, %1 %2, is too small to size a separator: "
                                  "no model received any of it. Check the total area (%3 %4) and the "
                                  "imperviousness (%5 %); no results were kept.")
                       .arg(QString::number(volume, 'g', 3), us ? QStringLiteral("ft3") : QStringLiteral("m3"),
                            ShortestText(project.TotalArea), BareUnit(LabelsFor(project).AreaLabel),
                            ShortestText(project.Imperviousness)),
                   MessageIcon::Critical};
}

Message ProjectValueOutOfRange(const QString& fault) {
    return {QStringLiteral("Error - Project Value Out of Range"),
            fault + QStringLiteral(". Correct the project's value and run it again."), MessageIcon::Warning};
}

// The checks run in a fixed order and the first fault found is the one reported. Each test is
// written as a negated "above", so a NaN value is refused as well.
std::optional<Message> CheckProjectValues(const Project& p) {
    if (auto fault = FindSiteValueOutOfBounds(p)) return ProjectValueOutOfRange(*fault);
    const QString units = p.Units;
    // A width is required only when there is area to drain: an area of 0 with a width of 0 passes.
    if (p.TotalArea > 0.0f && !(p.Width > 0.0f))
        return ProjectValueOutOfRange(QStringLiteral("Width: 0 %1 is not above 0 %1 (the surface has no overland "
                                                     "flow width)")
                                          .arg(BoundUnitWord(BoundUnit::Length, units)));
    // PsdCount must lie between 1 and ParticleCount. For example, 5 classes with PsdCount 6 is
    // refused, and so is 5 classes with PsdCount 0.
    if (p.ParticleCount < 1 || p.ParticleCount > kMaxParticleRows || p.PsdCount < 1 || p.PsdCount > p.ParticleCount)
        return ProjectValueOutOfRange(
            QStringLiteral("ParticleCount: the project's particle size distribution has %1 classes (%2 of them "
                           "stormwater), where 1 to %3 are needed")
                .arg(p.ParticleCount)
                .arg(p.PsdCount)
                .arg(kMaxParticleRows));
    // The loop covers every row up to ParticleCount, including the road-sand rows after the
    // PsdCount stormwater rows.
    for (int i = 0; i < p.ParticleCount; ++i) {
        // Settling needs a particle heavier than water, of some size.
        if (!(p.SpecificGravity[i] > 1.0f))
            return ProjectValueOutOfRange(QStringLiteral("SpecificGravity(%1): %2 is not above 1 (a particle no "
                                                         "heavier than water does not settle)")
                                              .arg(i + 1)
                                              .arg(ShortestText(p.SpecificGravity[i])));
        if (!(p.ParticleSize[i] > 0.0f))
            return ProjectValueOutOfRange(QStringLiteral("ParticleSize(%1): %2 um is not above 0 um")
                                              .arg(i + 1)
                                              .arg(ShortestText(p.ParticleSize[i])));
    }
    if (!(p.DiverterMaxFlow > 0.0f))
        return ProjectValueOutOfRange(QStringLiteral("DiverterMaxFlow: %1 %2 is not above 0 (no flow would reach the "
                                                     "separator)")
                                          .arg(ShortestText(p.DiverterMaxFlow), BoundUnitWord(BoundUnit::Flow, units)));
    return std::nullopt;
}

// Years count as given when either one is non-zero. If only EndYear is set, StartYear 0 lies below
// the record's first year, so the project is refused.
std::optional<Message> CheckRecordPeriod(Project& p) {
    const std::optional<NdcRecordFile::YearRange> record = NdcRecordFile::Years(p.RainfallFilePath);
    if (!record) return std::nullopt; // a record that cannot be read is the engine's to report
    const bool given = p.StartYear != 0 || p.EndYear != 0;
    if (given && (p.StartYear < record->first || p.EndYear > record->last || p.StartYear > p.EndYear)) {
        return Message{QStringLiteral("Error - Rainfall Period"),
                       QStringLiteral("The project's rainfall period, %1 to %2, lies outside the record %3, which "
                                      "holds %4 to %5. Select the rainfall station again.")
                           .arg(p.StartYear)
                           .arg(p.EndYear)
                           .arg(QFileInfo(p.RainfallFilePath).fileName())
                           .arg(record->first)
                           .arg(record->last),
                       MessageIcon::Warning};
    }
    // The whole record runs, so its years are the run's period.
    p.StartYear = record->first;
    // Given years that fit inside the record are replaced by the record's full span all the same,
    // because the engine runs the whole record.
    p.EndYear = record->last;
    return std::nullopt;
}

// The order matters. CheckStationInputs may rewrite RainfallFilePath, which CheckRecordPeriod then
// reads, and the period check sets the years before the values are checked.
std::optional<Message> CheckRunInputs(Project& project, const QString& installFolder) {
    if (auto problem = CheckStationInputs(project, installFolder)) return problem;
    if (auto problem = CheckRecordPeriod(project)) return problem;
    return CheckProjectValues(project);
}

std::optional<Message> CheckStationInputs(Project& project, const QString& installFolder) {
    if (!(project.ImperviousArea > 0.0f)) return AreaOrImperviousnessMissing();
    if (project.RainfallFilePath.isEmpty()) return RainfallStationMissing();
    if (auto refused = RecordFileRefused(project.RainfallFilePath)) return refused;
    // A path that is already a regular file is kept as it is; only a missing one is rebuilt.
    if (QFileInfo(project.RainfallFilePath).isFile()) return std::nullopt;
    // A project from another installation: the station's file in this installation's "Rainfall"
    // folder. The described name drops the identifier's leading zeros; station files are named with
    // it padded to four digits, so that name is tried as well (they differ for identifiers below
    // 1000). Names that would leave the folder (taken from the project file) are refused.
    const QString stems[] = {project.StationCode + StripLeadingZeros(project.StationId),
                             StationFiles::FileStem(project.StationCode, project.StationId)};
    // The first candidate path is stored even when no file exists there, so the project names a
    // path in this installation. A later candidate that is a file replaces it.
    bool rebuilt = false;
    for (const QString& stem : stems) {
        const std::optional<QString> candidate = StationFiles::RecordFilePath(installFolder, stem);
        // No candidate is produced for a stem that would lead outside the "Rainfall" folder.
        if (!candidate) continue;
        if (!rebuilt) project.RainfallFilePath = *candidate;
        rebuilt = true;
        if (auto refused = RecordFileRefused(*candidate)) return refused;
        if (QFileInfo(*candidate).isFile()) {
            project.RainfallFilePath = *candidate;
            return std::nullopt;
        }
    }
    // RainfallFilePath may by now already name the first candidate, even though that file was not
    // found.
    return RainfallStationFileMissing();
}

SimulationRun::SimulationRun(EngineLibrary& engine, RunFolders folders, EngineHost* host)
    : engine_(engine), folders_(std::move(folders)), host_(host) {}

std::optional<Message> MakeWorkingFolder(const QString& path) {
    // mkpath also creates any missing parent folders; a folder that already exists needs nothing.
    if (QDir(path).exists() || QDir().mkpath(path)) return std::nullopt;
    return Message{QStringLiteral("Working Folder Missing"),
                   QStringLiteral("The working folder %1 cannot be created.").arg(path), MessageIcon::Critical};
}

RunOutcome SimulationRun::run(Project& project, bool showOilLine, const QString& mainLineCode) {
    RunOutcome outcome;
    if (auto warning = CheckRunInputs(project, folders_.installFolder)) {
        outcome.message = warning;
        return outcome;
    }
    // Binding reports the engine that cannot be loaded. The status stays at its default of
    // Stopped, as it does for the input checks above.
    if (auto missing = engine_.bind()) {
        outcome.message = missing;
        return outcome;
    }

    const QDir work(folders_.workingFolder());
    if (auto problem = MakeWorkingFolder(work.absolutePath())) {
        outcome.message = problem;
        return outcome;
    }
    // One run at a time in a folder; what killed runs staged there is theirs no more.
    WorkFolderLock folderLock;
    // A stop comes either from requestCancel or from the host, and is checked while waiting for
    // the lock.
    const auto stopAsked = [this] { return cancel_.load() || (host_ && host_->cancelRequested()); };
    if (auto problem = folderLock.acquire(work.absolutePath(), waitNotice_, stopAsked)) {
        // A lock that could not be acquired because a stop was asked is reported as a
        // cancellation, not as a folder error.
        if (stopAsked()) {
            outcome.status = RunOutcome::Status::Cancelled;
            outcome.message = Message{QStringLiteral("Simulation Cancelled"),
                                      QStringLiteral("The simulation was cancelled; no results were kept."),
                                      MessageIcon::Information};
            return outcome;
        }
        outcome.message =
            Message{QStringLiteral("Working Folder Missing"), *problem + QLatin1Char('.'), MessageIcon::Critical};
        return outcome;
    }
    RemoveAbandonedStaging(work.absolutePath());
    QTemporaryDir stagingDir(work.filePath(kStagingTemplate)); // removed with whatever it holds
    if (!stagingDir.isValid()) {
        outcome.message = Message{QStringLiteral("Working Folder Missing"),
                                  QStringLiteral("The working folder %1 cannot be written.").arg(work.absolutePath()),
                                  MessageIcon::Critical};
        return outcome;
    }
    const QDir staging(stagingDir.path());
    // Redirects the report and time-series paths into the staging folder, while the installation
    // folder stays the same.
    const RunFolders stagedFolders{folders_.installFolder, staging.absolutePath()};
    // Results are forgotten before the call, so any failure below leaves the project with no
    // results.
    ForgetResults(project);
    project.ReportFilePath = stagedFolders.reportFilePath();

    ErrorRecordingHost host(host_, &cancel_);
    EngineArguments arguments(project);
    {
        // The inner scope releases the registration as soon as the engine returns, before the
        // arguments are copied back.
        const ScopedEngineHost registration(engine_, &host);
        arguments.call(engine_.run(), &outcome.summary);
    }
    arguments.copyBackInto(project);
    // Points back at the working folder's report, where the staged file will be once it is
    // installed.
    project.ReportFilePath = folders_.reportFilePath();

    // A cancellation is checked first, so a cancelled run is never reported as an engine failure.
    if (outcome.summary.cancelled != 0) {
        ForgetResults(project); // the staging folder goes with what the engine left in it
        outcome.status = RunOutcome::Status::Cancelled;
        outcome.message =
            Message{QStringLiteral("Simulation Cancelled"),
                    QStringLiteral("The simulation was cancelled; no results were kept."), MessageIcon::Information};
        return outcome;
    }

    // An error recorded by the host takes precedence over the generic message "did not complete".
    if (host.error || outcome.summary.completed == 0) {
        ForgetResults(project); // and whatever the engine left in the result arguments
        outcome.status = RunOutcome::Status::EngineFailed;
        outcome.message = host.error ? host.error
                                     : Message{QStringLiteral("Simulation Failed"),
                                               QStringLiteral("The simulation engine did not complete the run."),
                                               MessageIcon::Critical};
        return outcome;
    }
    // The sign is dropped: -12 % fails, while 5 % passes here and draws only the warning later.
    if (std::fabs(outcome.summary.continuity_error_percent) > kContinuityFailurePercent) {
        ForgetResults(project);
        outcome.status = RunOutcome::Status::WaterBalanceFailed;
        outcome.message = Message{
            QStringLiteral("Simulation Failed"),
            QStringLiteral("The run's water balance does not close: its continuity error is %1 % of the rain, beyond "
                           "the %2 % a run may have. The site values (width, slope, Manning's n, infiltration) "
                           "describe a surface the simulation cannot route; no results were kept.")
                .arg(ContinuityText(outcome.summary.continuity_error_percent))
                .arg(kContinuityFailurePercent),
            MessageIcon::Critical};
        return outcome;
    }
    const QString report = stagedFolders.reportFilePath();
    const QString timeseries = stagedFolders.timeseriesFilePath();
    // Both the report and the time-series file must exist, because the reads and the derived
    // series below use both.
    if (!QFileInfo::exists(report) || !QFileInfo::exists(timeseries)) {
        ForgetResults(project);
        outcome.status = RunOutcome::Status::NoResults;
        outcome.message =
            Message{QStringLiteral("Simulation Failed"),
                    QStringLiteral("The simulation engine wrote no report file in %1.").arg(work.absolutePath()),
                    MessageIcon::Critical};
        return outcome;
    }

    // The treated flows and removals go into the project for the recommendation; the raw rates
    // read below go into the outcome.
    GetTreatedFlowRates(report, project);
    GetOilTreatedFlowRates(report, project);
    outcome.mainRates = ReadTreatedFlowRates(report, kTssRemovalStart, kTssRemovalEnd);
    outcome.oilRates = ReadTreatedFlowRates(report, kOilTssRemovalStart, kOilTssRemovalEnd);
    // Tested only after the report has been read, since it looks at the RunoffTreated and
    // ModelRemoval values just filled in.
    if (SizesNothing(project)) {
        ForgetResults(project);
        outcome.status = RunOutcome::Status::NoRunoff;
        outcome.message = RunoffTooSmallToSize(project, outcome.summary);
        return outcome;
    }
    // Both recommendations must come before the derived series, which take the recommended models
    // as arguments.
    project.RecommendedModel = RecommendModel(project, ModelLine::Main);
    project.RecommendedOilModel = RecommendModel(project, ModelLine::Oil);

    DerivedSeriesSettings settings;
    settings.UnitsUS = project.Units == QLatin1String("US");
    const UnitLabels labels = LabelsFor(project);
    settings.FlowUnit = BareUnit(labels.FlowLabel);
    settings.DepthUnit = BareUnit(labels.DepthLabel);
    settings.MaxConveyedFlow = project.MaxConveyedFlow;
    settings.TotalArea = project.TotalArea;
    // The same clamp as in SizesNothing limits the names to the main models that exist.
    for (int i = 0; i < std::clamp(project.ModelCount, 0, kMaxMainModels); ++i)
        settings.ModelNames.append(project.ModelNames[i]);
    for (const QString& name : project.OilModelNames) settings.OilModelNames.append(name);
    settings.ShowOilLine = showOilLine;
    outcome.derivedSeriesProblem =
        AddCumulativeRunoffToTSF(report, timeseries, project.RecommendedModel, project.RecommendedOilModel, settings);
    if (!outcome.derivedSeriesProblem.isEmpty()) {
        // A series file written in part (a full disk) is no result: the last run's files stay.
        ForgetResults(project);
        outcome.status = RunOutcome::Status::NoResults;
        outcome.message =
            Message{QStringLiteral("Simulation Failed"), outcome.derivedSeriesProblem.text, MessageIcon::Critical};
        return outcome;
    }
    // Installed last, so every failure above leaves the previous run's working set as it was.
    if (auto problem = InstallWorkingSet(staging.absolutePath(), work.absolutePath())) {
        ForgetResults(project);
        outcome.status = RunOutcome::Status::NoResults;
        outcome.message =
            Message{QStringLiteral("Simulation Failed"),
                    QStringLiteral("The run's results were not kept: %1.").arg(*problem), MessageIcon::Critical};
        return outcome;
    }

    // Results are marked available only once the files are in place; the continuity error is
    // stored as a float.
    project.ResultsAvailable = true;
    project.ContinuityError = static_cast<float>(outcome.summary.continuity_error_percent);
    outcome.continuityWarning = ContinuityWarning(outcome.summary.continuity_error_percent);
    outcome.mainTable = MainLineSummary(project, mainLineCode);
    outcome.oilTable = OilLineSummary(project);
    outcome.status = RunOutcome::Status::Completed;
    return outcome;
}

} // namespace tarnsize
