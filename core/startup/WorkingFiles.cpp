#include "core/startup/WorkingFiles.h"

#include "core/project/ProjectOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarnsize {

QStringList WorkingFiles::DeleteMatching(const QString& folder, const QStringList& patterns) {
    QStringList deleted;
    if (folder.isEmpty()) return deleted;
    const QDir dir(folder);
    // Without QDir::CaseSensitive the name filters match regardless of case.
    const QFileInfoList files = dir.entryInfoList(patterns, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        if (QFile::remove(file.absoluteFilePath())) deleted << file.absoluteFilePath();
    }
    return deleted;
}

QStringList WorkingFiles::DeleteAtExit(const QString& installFolder, const QString& userDataFolder,
                                       const QString& reportFilePath) {
    QStringList deleted;
    if (!reportFilePath.isEmpty() && QFile::remove(reportFilePath))
        deleted << QFileInfo(reportFilePath).absoluteFilePath();
    DeleteRunWorkingFiles(installFolder);
    deleted += DeleteMatching(userDataFolder,
                              {QStringLiteral("temp*.jpg"), QStringLiteral("temp*.pdf"), QStringLiteral("temp0*.doc")});
    deleted += DeleteMatching(installFolder + QStringLiteral("/Rainfall"), {QStringLiteral("tss.tsf")});
    return deleted;
}

} // namespace tarnsize
