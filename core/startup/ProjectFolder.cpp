#include "core/startup/ProjectFolder.h"

#include "core/startup/WorkFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace tarnsize {

QString ProjectFolder(const QString& installFolder, const QString& documentsFolder) {
    if (IsWritableFolder(installFolder)) return installFolder;
    return documentsFolder.isEmpty() ? QDir::homePath() : documentsFolder;
}

QString ProjectFolder(const QString& installFolder) {
    return ProjectFolder(installFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

} // namespace tarnsize
