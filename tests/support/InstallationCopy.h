#pragma once
// The built installation as tests use it: the build's bin folder, the source tree, and a private copy
// of the installation data (tests never write into the build folder's installation).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

namespace tarnsize::testing {

inline QString BinFolder() { return QStringLiteral(TARNSIZE_BIN_DIR); }
inline QString SourceFolder() { return QStringLiteral(TARNSIZE_SOURCE_DIR); }

// Copies the installation data of the build folder (database, records, templates, help, pictures,
// samples) into `folder`; programs and libraries are left out.
inline bool CopyInstallation(const QString& folder) {
    const QDir bin(BinFolder());
    QDirIterator it(bin.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isExecutable() || info.suffix() == QStringLiteral("so") || path.contains(QStringLiteral(".so.")))
            continue;
        const QString relative = bin.relativeFilePath(path);
        // Working files of a run or a report ("temp.out", "temp001.jpg"), not the templates.
        static const QRegularExpression working(QStringLiteral("^(Rainfall/)?temp[.0-9]"));
        if (working.match(relative).hasMatch()) continue;
        const QString target = folder + QStringLiteral("/") + relative;
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target)) return false;
    }
    return true;
}

} // namespace tarnsize::testing
