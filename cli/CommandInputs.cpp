#include "cli/CommandInputs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace tarnsize::cli {

namespace {

const QString kStationRecordPattern = QStringLiteral("*.ndc");

std::filesystem::path FileSystemPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// True when both paths name one existing file.
bool SameFile(const QString& a, const QString& b) {
    std::error_code error;
    return std::filesystem::equivalent(FileSystemPath(a), FileSystemPath(b), error) && !error;
}

} // namespace

QList<CommandInput> InstallationInputs(const QString& installFolder, const QString& databasePath) {
    QList<CommandInput> inputs{{QStringLiteral("the installation's station catalogue"), databasePath}};
    const QDir rainfall(QDir(installFolder).filePath(QStringLiteral("Rainfall")));
    // Records are matched whatever the case of their extension (".ndc", ".NDC").
    for (const QFileInfo& record : rainfall.entryInfoList({kStationRecordPattern}, QDir::Files))
        inputs.append({QStringLiteral("a station record"), record.filePath()});
    return inputs;
}

QList<CommandInput> RunInputs(const QString& projectPath, const Project& project, const QString& installFolder,
                              const QString& databasePath) {
    QList<CommandInput> inputs{{QStringLiteral("the project file"), projectPath}};
    if (!project.RainfallFilePath.isEmpty())
        inputs.append({QStringLiteral("the project's station record"), project.RainfallFilePath});
    return inputs + InstallationInputs(installFolder, databasePath);
}

std::optional<QString> OutputIsAnInput(const QString& option, const QString& outputPath,
                                       const QList<CommandInput>& inputs) {
    if (!QFileInfo::exists(outputPath)) return std::nullopt;
    for (const CommandInput& input : inputs) {
        if (input.path.isEmpty() || !SameFile(outputPath, input.path)) continue;
        const QString named = option.isEmpty() ? outputPath : option + u' ' + outputPath;
        return QStringLiteral("%1 is %2 %3, which the command reads (give another name)")
            .arg(named, input.what, QDir::toNativeSeparators(input.path));
    }
    return std::nullopt;
}

} // namespace tarnsize::cli
