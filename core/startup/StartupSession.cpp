#include "core/startup/StartupSession.h"

#include "core/project/Project.h"
#include "core/project/ProjectOperations.h"
#include "core/startup/ApplyDistributor.h"
#include "core/startup/ProjectCommands.h"
#include "core/startup/UserDataFolder.h"
#include "core/startup/WorkFolder.h"
#include "core/startup/WorkingFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVersionNumber>

namespace tarnsize {

StartupSession::StartupSession(InstallFolder folder) : folder_(std::move(folder)) {}

QString StartupSession::ProgramVersionText() {
#ifdef TARNSIZE_VERSION
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(TARNSIZE_VERSION));
#else
    const QVersionNumber version;
#endif
    return QStringLiteral("%1.%2.%3")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion());
}

std::optional<Message> StartupSession::Start(Project& project, const QString& userDataBase,
                                             const QString& programName) {
    if (!folder_.isValid()) return folder_.error();
    const QString install = folder_.path();
    DeleteRunWorkingFiles(install);

    project.InstallFolder = install;
    project.Distributor = QStringLiteral("Dostra");
    NewProject(project, QStringLiteral("US"));
    project.PreviousUnits = QStringLiteral("US");
    project.StationStateFilter = QStringLiteral(" All");

    if (auto failure = database_.open(folder_.databasePath())) return failure;

    project.Edition = QStringLiteral("CD");
    project.Distributor = QStringLiteral("Dostra");
    edition_ = EditionSettings{}; // the start-up state: texts empty, the oil line off
    ApplyDistributor(project, edition_);
    userDataFolder_ = UserDataFolder(userDataBase, programName, install);
    workFolder_ = WorkFolder(install, userDataFolder_);
    if (workFolder_ != folder_.rainfallFolder()) DeleteWorkFolderFiles(workFolder_);

    project.VersionText = ProgramVersionText();
    project.StationKey.clear();
    return std::nullopt;
}

std::optional<Message> StartupSession::Start(Project& project) {
    return Start(project, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                 QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}

void StartupSession::Exit(const Project& project) {
    WorkingFiles::DeleteAtExit(folder_.path(), userDataFolder_, project.ReportFilePath);
    if (!workFolder_.isEmpty() && workFolder_ != folder_.rainfallFolder()) DeleteWorkFolderFiles(workFolder_);
    database_.close();
}

QString StartupSession::runGraphFilePath() const {
    const QString name = QStringLiteral("temp.svg");
    if (workFolder_.isEmpty() || workFolder_ == folder_.rainfallFolder()) return folder_.filePath(name);
    return workFolder_ + QLatin1Char('/') + name;
}

ProjectFileHooks StartupSession::projectFileHooks() {
    ProjectFileHooks hooks;
    hooks.applyDistributor = [this](Project& project) { ApplyDistributor(project, edition_); };
    hooks.regionApplied = [this](const Project& project) {
        edition_.ChooseHelpFile(project.Distributor, project.Region, folder_.path());
    };
    return hooks;
}

} // namespace tarnsize
