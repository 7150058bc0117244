#include "core/stations/StationFiles.h"

#include "core/project/NumberFormat.h"

namespace tarnsize {

QString StationFiles::PaddedId(const QString& id) { return PadWithZeros(id, 4); }

QString StationFiles::FileStem(const QString& code, const QString& id) { return code + PaddedId(id); }

QString StationFiles::StationKey(const QString& code, const QString& id) {
    QString key = code + id;
    qsizetype blanks = 0;
    while (blanks < key.size() && key.at(blanks) == QLatin1Char(' ')) ++blanks;
    return key.mid(blanks).toUpper();
}

QString StationFiles::RainfallFileName(const QString& code, const QString& id) {
    return StationKey(code, id) + QStringLiteral(".NDC");
}

bool StationFiles::IsSafeFileStem(const QString& stem) {
    if (stem.isEmpty() || stem == QLatin1String(".") || stem == QLatin1String("..")) return false;
    for (const QChar c : stem) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    }
    return true;
}

std::optional<QString> StationFiles::RecordFilePath(const QString& installFolder, const QString& stem,
                                                    Message* refusal) {
    if (!IsSafeFileStem(stem)) {
        if (refusal)
            *refusal = Message{QStringLiteral("Rainfall station"),
                               QStringLiteral("The station's file name \"") + stem +
                                   QStringLiteral("\" is not a file name in the Rainfall folder."),
                               MessageIcon::Warning};
        return std::nullopt;
    }
    return installFolder + QStringLiteral("/Rainfall/") + stem + QStringLiteral(".ndc");
}

std::optional<QString> StationFiles::DesignTableFilePath(const QString& installFolder, const QString& code,
                                                         const QString& id) {
    const QString stem = FileStem(code, id);
    if (!IsSafeFileStem(stem)) return std::nullopt;
    return installFolder + QLatin1Char('/') + stem + QStringLiteral(".tbl");
}

QString StationFiles::ReportFilePath(const QString& installFolder) {
    return installFolder + QStringLiteral("/Rainfall/temp.out");
}

} // namespace tarnsize
