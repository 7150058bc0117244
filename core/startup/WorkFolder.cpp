#include "core/startup/WorkFolder.h"

#include "core/startup/UserDataFolder.h"
#include "core/startup/WorkingFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace tarnsize {

bool IsWritableFolder(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    return probe.open(); // removed again when `probe` goes
}

QString WorkFolder(const QString& installFolder, const QString& userDataFolder) {
    const QString rainfall = QDir::cleanPath(QDir(installFolder).absoluteFilePath(QStringLiteral("Rainfall")));
    if (IsWritableFolder(rainfall) || userDataFolder.isEmpty()) return rainfall;
    return QDir::cleanPath(QDir(userDataFolder).absolutePath());
}

QString WorkFolder(const QString& installFolder) {
    const QString rainfall = QDir::cleanPath(QDir(installFolder).absoluteFilePath(QStringLiteral("Rainfall")));
    return IsWritableFolder(rainfall) ? rainfall : WorkFolder(installFolder, UserDataFolder(installFolder));
}

QStringList DeleteWorkFolderFiles(const QString& workFolder) {
    return WorkingFiles::DeleteMatching(workFolder, {QStringLiteral("temp.out"), QStringLiteral("temp.tsf"),
                                                     QStringLiteral("temp.svg"), QStringLiteral("rain.tsf"),
                                                     QStringLiteral("tss.tsf")});
}

} // namespace tarnsize
