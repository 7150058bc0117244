#include "core/reports/ReportFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarnsize {

QString NextReportFileName(const QString& folder, const QString& extension) {
    const QDir dir(folder);
    for (int n = 0; n <= kLastReportCounter; ++n) {
        const QString name = QStringLiteral("temp%1%2").arg(n, 3, 10, QLatin1Char('0')).arg(extension);
        const QString path = dir.filePath(name);
        if (!QFileInfo::exists(path)) return path;
    }
    return QString();
}

QString ReserveReportFileName(const QString& folder, const QString& extension) {
    const QDir dir(folder);
    for (int n = 0; n <= kLastReportCounter; ++n) {
        const QString path = dir.filePath(QStringLiteral("temp%1%2").arg(n, 3, 10, QLatin1Char('0')).arg(extension));
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) continue;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        if (file.error() != QFileDevice::OpenError || QFileInfo::exists(path)) continue; // taken meanwhile
        return QString();                                                                // the folder cannot be written
    }
    return QString();
}

} // namespace tarnsize
