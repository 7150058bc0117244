#include "cli/CliStartup.h"

#include "startup/ApplyDistributor.h"

namespace tarnsize::cli {

namespace {
const QString kStartUpDistributor = QStringLiteral("Dostra");
const QString kEdition = QStringLiteral("CD");
const QString kDefaultMainLineCode = QStringLiteral("BRX");
}  // namespace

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

}  // namespace tarnsize::cli
