#pragma once
// The names a station's files take: the record file "<code><id padded to 4>.ndc" in the installation's
// Rainfall folder (or, for "Dostra", the catalogue's "filename" + ".ndc"), the design-table file, and
// the station key. Names come from catalogue text that a user typed into the station editor, so a name
// that could leave the Rainfall folder (a "/" or "\", "." or "..", a control character) is refused.
#include "core/common/Message.h"

#include <QString>

#include <optional>

namespace tarnsize {

class StationFiles {
public:
    // `id` without blanks, padded with "0" on the left to four characters ("42" gives "0042").
    static QString PaddedId(const QString& id);
    // Record file name without extension by the station-file rule: code + padded id ("ON", "42" give
    // "ON0042").
    static QString FileStem(const QString& code, const QString& id);
    // Upper case of code + id, leading blanks removed ("AB", "7" give "AB7").
    static QString StationKey(const QString& code, const QString& id);
    // StationKey + ".NDC".
    static QString RainfallFileName(const QString& code, const QString& id);

    // True when `stem` names a file directly inside a folder: not empty, not "." or "..", and without
    // "/", "\" or control characters.
    static bool IsSafeFileStem(const QString& stem);

    // installFolder + "/Rainfall/" + stem + ".ndc", or a warning naming the stem when it is not safe.
    static std::optional<QString> RecordFilePath(const QString& installFolder, const QString& stem,
                                                 Message* refusal = nullptr);
    // installFolder + "/" + FileStem(code, id) + ".tbl", or nothing when the stem is not safe.
    static std::optional<QString> DesignTableFilePath(const QString& installFolder, const QString& code,
                                                      const QString& id);
    // installFolder + "/Rainfall/temp.out": the engine's report file.
    static QString ReportFilePath(const QString& installFolder);
};

} // namespace tarnsize
