#include "core/run/SimulationRun.h"

#include "core/project/NumberFormat.h"
#include "core/project/ProjectOperations.h"
#include "core/project/Units.h"
#include "core/run/DerivedSeries.h"
#include "core/run/EngineArguments.h"
#include "core/run/EngineHost.h"
#include "core/run/EngineLibrary.h"
#include "core/run/ErrorRecordingHost.h"
#include "core/run/Recommendation.h"
#include "core/stations/StationFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tarnsize {

namespace {

const QString kReportFileName = QStringLiteral("temp.out");
const QString kTimeseriesFileName = QStringLiteral("temp.tsf");
// The run's working files. A run writes them into a staging folder of its own inside the working
// folder and moves them over the earlier run's files only once it has completed: a run that fails
// leaves the files of the last good run as they were (the project still shows no results).
const QStringList kWorkingFileNames = {QStringLiteral("temp.out"), QStringLiteral("temp.tsf"),
                                       QStringLiteral("rain.tsf"), QStringLiteral("tss.tsf")};
const QString kStagingTemplate = QStringLiteral(".run-XXXXXX");

// Moves the staged working files over those of the working folder. Every staged file is first
// renamed beside its target, then the old files are replaced, so a failure half-way leaves no
// mixture of two runs' files behind the results. Returns false (nothing replaced) when a file cannot
// be moved.
bool replaceWorkingFiles(const QDir& staging, const QDir& work) {
    QStringList moved;
    for (const QString& name : kWorkingFileNames) {
        if (!QFileInfo::exists(staging.filePath(name))) continue;
        const QString incoming = work.filePath(QStringLiteral(".new-") + name);
        QFile::remove(incoming);
        if (!QFile::rename(staging.filePath(name), incoming)) {
            for (const QString& m : moved) QFile::remove(work.filePath(QStringLiteral(".new-") + m));
            return false;
        }
        moved << name;
    }
    for (const QString& name : kWorkingFileNames) QFile::remove(work.filePath(name));
    bool ok = true;
    for (const QString& name : moved)
        ok = QFile::rename(work.filePath(QStringLiteral(".new-") + name), work.filePath(name)) && ok;
    return ok;
}

} // namespace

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
Message RainfallStationFileMissing() {
    return {QStringLiteral("Error - Rainfall Station Missing"),
            QStringLiteral("The selected rainfall station's data file does not exist."), MessageIcon::Warning};
}

std::optional<Message> CheckRunInputs(Project& project, const QString& installFolder) {
    if (!(project.ImperviousArea > 0.0f)) return AreaOrImperviousnessMissing();
    if (project.RainfallFilePath.isEmpty()) return RainfallStationMissing();
    if (QFileInfo(project.RainfallFilePath).isFile()) return std::nullopt;
    // A project from another installation: the station's file in this installation's "Rainfall"
    // folder. The described name drops the identifier's leading zeros; station files are named with
    // it padded to four digits, so that name is tried as well (they differ for identifiers below
    // 1000). Names that would leave the folder (taken from the project file) are refused.
    const QString stems[] = {project.StationCode + StripLeadingZeros(project.StationId),
                             StationFiles::FileStem(project.StationCode, project.StationId)};
    bool rebuilt = false;
    for (const QString& stem : stems) {
        const std::optional<QString> candidate = StationFiles::RecordFilePath(installFolder, stem);
        if (!candidate) continue;
        if (!rebuilt) project.RainfallFilePath = *candidate;
        rebuilt = true;
        if (QFileInfo(*candidate).isFile()) {
            project.RainfallFilePath = *candidate;
            return std::nullopt;
        }
    }
    return RainfallStationFileMissing();
}

SimulationRun::SimulationRun(EngineLibrary& engine, RunFolders folders, EngineHost* host)
    : engine_(engine), folders_(std::move(folders)), host_(host) {}

std::optional<Message> MakeWorkingFolder(const QString& path) {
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
    if (auto missing = engine_.bind()) {
        outcome.message = missing;
        return outcome;
    }

    const QDir work(folders_.workingFolder());
    if (auto problem = MakeWorkingFolder(work.absolutePath())) {
        outcome.message = problem;
        return outcome;
    }
    QTemporaryDir stagingDir(work.filePath(kStagingTemplate)); // removed with whatever it holds
    if (!stagingDir.isValid()) {
        outcome.message = Message{QStringLiteral("Working Folder Missing"),
                                  QStringLiteral("The working folder %1 cannot be written.").arg(work.absolutePath()),
                                  MessageIcon::Critical};
        return outcome;
    }
    const QDir staging(stagingDir.path());
    const RunFolders stagedFolders{folders_.installFolder, staging.absolutePath()};
    ForgetResults(project);
    project.ReportFilePath = stagedFolders.reportFilePath();

    ErrorRecordingHost host(host_, &cancel_);
    const SedsimHost table = SedsimHostFor(&host);
    if (engine_.setHost()) engine_.setHost()(&table);
    EngineArguments arguments(project);
    arguments.call(engine_.run(), &outcome.summary);
    if (engine_.setHost()) engine_.setHost()(nullptr);
    arguments.copyBackInto(project);
    project.ReportFilePath = folders_.reportFilePath();

    if (outcome.summary.cancelled != 0) {
        ForgetResults(project); // the staging folder goes with what the engine left in it
        outcome.status = RunOutcome::Status::Cancelled;
        outcome.message =
            Message{QStringLiteral("Simulation Cancelled"),
                    QStringLiteral("The simulation was cancelled; no results were kept."), MessageIcon::Information};
        return outcome;
    }

    if (host.error || outcome.summary.completed == 0) {
        ForgetResults(project); // and whatever the engine left in the result arguments
        outcome.status = RunOutcome::Status::EngineFailed;
        outcome.message = host.error ? host.error
                                     : Message{QStringLiteral("Simulation Failed"),
                                               QStringLiteral("The simulation engine did not complete the run."),
                                               MessageIcon::Critical};
        return outcome;
    }
    const QString report = stagedFolders.reportFilePath();
    const QString timeseries = stagedFolders.timeseriesFilePath();
    if (!QFileInfo::exists(report) || !QFileInfo::exists(timeseries)) {
        ForgetResults(project);
        outcome.status = RunOutcome::Status::NoResults;
        outcome.message =
            Message{QStringLiteral("Simulation Failed"),
                    QStringLiteral("The simulation engine wrote no report file in %1.").arg(work.absolutePath()),
                    MessageIcon::Critical};
        return outcome;
    }

    GetTreatedFlowRates(report, project);
    GetOilTreatedFlowRates(report, project);
    outcome.mainRates = ReadTreatedFlowRates(report, kTssRemovalStart, kTssRemovalEnd);
    outcome.oilRates = ReadTreatedFlowRates(report, kOilTssRemovalStart, kOilTssRemovalEnd);
    project.RecommendedModel = RecommendModel(project, ModelLine::Main);
    project.RecommendedOilModel = RecommendModel(project, ModelLine::Oil);

    DerivedSeriesSettings settings;
    settings.UnitsUS = project.Units == QLatin1String("US");
    const UnitLabels labels = LabelsFor(project);
    settings.FlowUnit = BareUnit(labels.FlowLabel);
    settings.DepthUnit = BareUnit(labels.DepthLabel);
    settings.MaxConveyedFlow = project.MaxConveyedFlow;
    settings.TotalArea = project.TotalArea;
    for (int i = 0; i < std::clamp(project.ModelCount, 0, kMaxMainModels); ++i)
        settings.ModelNames.append(project.ModelNames[i]);
    for (const QString& name : project.OilModelNames) settings.OilModelNames.append(name);
    settings.ShowOilLine = showOilLine;
    outcome.derivedSeriesProblem =
        AddCumulativeRunoffToTSF(report, timeseries, project.RecommendedModel, project.RecommendedOilModel, settings);
    if (!replaceWorkingFiles(staging, work)) {
        ForgetResults(project);
        outcome.status = RunOutcome::Status::NoResults;
        outcome.message = Message{QStringLiteral("Simulation Failed"),
                                  QStringLiteral("The run's files cannot be moved into %1.").arg(work.absolutePath()),
                                  MessageIcon::Critical};
        return outcome;
    }

    project.ResultsAvailable = true;
    outcome.mainTable = MainLineSummary(project, mainLineCode);
    outcome.oilTable = OilLineSummary(project);
    outcome.status = RunOutcome::Status::Completed;
    return outcome;
}

} // namespace tarnsize
