#include "core/startup/UserDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarnsize {

QString UserDataFolder(const QString& baseFolder, const QString& programName, const QString& installFolder) {
    if (!baseFolder.isEmpty() && !programName.isEmpty()) {
        const QString folder = QDir::cleanPath(QDir(baseFolder).absoluteFilePath(programName));
        if (QDir().mkpath(folder) && QFileInfo(folder).isDir()) return folder;
    }
    return QDir::cleanPath(QDir(installFolder).absolutePath());
}

QString UserDataFolder(const QString& installFolder) {
    return UserDataFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                          QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(), installFolder);
}

} // namespace tarnsize
