#include "core/reports/ReportFileName.h"

#include <QDir>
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

} // namespace tarnsize
