#include "cli/CliStartup.h"

#include "core/project/ProjectFile.h"
#include "core/run/SimulationRun.h"
#include "core/startup/ApplyDistributor.h"
#include "core/startup/ProjectCommands.h"

#include <QDir>
#include <QFileInfo>

namespace tarnsize::cli {

namespace {
const QString kStartUpDistributor = QStringLiteral("Dostra");
const QString kEdition = QStringLiteral("CD");
const QString kDefaultMainLineCode = QStringLiteral("BRX");
} // namespace

QString CliStartup::mainLineCode() const {
    return edition.MainLineCode.isEmpty() ? kDefaultMainLineCode : edition.MainLineCode;
}

void ApplyDistributorIn(Project& project, EditionSettings& edition, const QString& installFolder) {
    project.InstallFolder = installFolder;
    ApplyDistributor(project, edition);
    project.InstallFolder.clear();
}

std::optional<CliStartup> StartUp(CliContext& context, const QString& command, const QString& installDirOption) {
    QStringList arguments{QStringLiteral("tarnsize-cli")};
    if (!installDirOption.isNull()) arguments << QStringLiteral("--install-dir") << installDirOption;
    CliStartup startup;
    startup.install = InstallFolder::Resolve(arguments, qEnvironmentVariable("TARNSIZE_HOME"), context.programFolder);
    if (!startup.install.isValid()) {
        Fail(context, command, startup.install.error().oneLine());
        return std::nullopt;
    }
    Project& p = startup.project;
    p.Edition = kEdition;
    p.Distributor = kStartUpDistributor;
    p.VersionText = QStringLiteral(TARNSIZE_VERSION);
    p.StationStateFilter = QStringLiteral(" All");
    ApplyDistributorIn(p, startup.edition, startup.install.path());
    return startup;
}

bool ReadCommandProject(CliContext& context, const QString& command, CliStartup& startup, const QString& projectPath) {
    const QString install = startup.install.path();
    ProjectFileHooks hooks;
    hooks.applyDistributor = [&](Project& p) { ApplyDistributorIn(p, startup.edition, install); };
    hooks.regionApplied = [&](const Project& p) { startup.edition.ChooseHelpFile(p.Distributor, p.Region, install); };
    if (auto warning = OpenProjectFile(startup.project, projectPath, hooks)) {
        Fail(context, command, warning->oneLine());
        return false;
    }
    startup.project.InstallFolder = install;
    return true;
}

std::optional<QString> CommandWorkFolder(CliContext& context, const QString& command, const QString& workDirOption,
                                         const QString& defaultFolder) {
    if (workDirOption.isEmpty()) return defaultFolder;
    const QFileInfo work(workDirOption);
    if (work.exists() && !work.isDir()) {
        Fail(context, command, QStringLiteral("--work-dir %1 is not a folder").arg(workDirOption));
        return std::nullopt;
    }
    if (!work.exists() && !QFileInfo(work.absolutePath()).isDir()) {
        Fail(context, command,
             QStringLiteral("--work-dir %1: the folder %2 that would hold it does not exist")
                 .arg(workDirOption, QDir::toNativeSeparators(work.absolutePath())));
        return std::nullopt;
    }
    return work.absoluteFilePath();
}

std::function<void(qint64)> WorkFolderWaitNotice(CliContext& context, const QString& command, const QString& folder) {
    return [&context, command, folder](qint64 holder) {
        context.err << "tarnsize-cli " << command << ": waiting for "
                    << (holder > 0 ? QStringLiteral("process %1").arg(holder) : QStringLiteral("another process"))
                    << ", which runs in " << QDir::toNativeSeparators(folder)
                    << " (one run at a time in a work folder)\n";
        context.err.flush();
    };
}

QString RunProblemText(const std::optional<Message>& message, const QString& fallback) {
    if (!message) return fallback;
    if (message->text == AreaOrImperviousnessMissing().text)
        return QStringLiteral("the project has no area or no impervious part (write it with tarnsize-cli new "
                              "--area A --imperviousness P)");
    if (message->text == RainfallStationMissing().text)
        return QStringLiteral("the project has no rainfall station (write it with tarnsize-cli new --station ID)");
    return message->oneLine();
}

} // namespace tarnsize::cli
