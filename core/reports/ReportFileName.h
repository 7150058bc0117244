#pragma once
// Names of the documents a report writes into the user data folder.
#include <QString>

namespace tarnsize {

// The highest counter a report name can carry: "temp999".
constexpr int kLastReportCounter = 999;

// "temp" + the first three-digit counter n = 000, 001, ... for which `folder` holds no file
// "temp" + n + `extension` (extension with its dot, ".pdf"), as a full path. Empty when every name
// up to "temp999" is taken.
QString NextReportFileName(const QString& folder, const QString& extension);

// The same name taken for this caller: the first free one is created empty, exclusively (O_EXCL), so
// that two reports written at once never get one name; the report then replaces the empty file. Empty
// when every name is taken or none can be created. A caller that writes nothing removes the file.
QString ReserveReportFileName(const QString& folder, const QString& extension);

} // namespace tarnsize
