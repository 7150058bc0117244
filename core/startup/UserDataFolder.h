#pragma once
// The user data folder: where reports (PDF) and their pictures are written.
#include <QString>

namespace tarnsize {

// `baseFolder` + "/" + `programName`, created when missing. When `baseFolder` is empty or the folder
// cannot be created, `installFolder` instead. Returns an absolute path without a trailing "/".
QString UserDataFolder(const QString& baseFolder, const QString& programName, const QString& installFolder);

// The same for this program: the user's data location (QStandardPaths::GenericDataLocation) and the
// program file's name without extension (needs a QCoreApplication).
QString UserDataFolder(const QString& installFolder);

} // namespace tarnsize
