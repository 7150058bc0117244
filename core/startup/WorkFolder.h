#pragma once
// Where a run's working files go ("temp.out", "temp.tsf", "rain.tsf", "tss.tsf", "temp.svg" and the
// design-table files): the installation's Rainfall folder when it can be written (a program run from
// its build folder or a private copy), else the user's own data folder (an installed package, whose
// folder belongs to the system), so that users of one installation never share working files.
#include <QString>
#include <QStringList>

namespace tarnsize {

// True when a file can be created in `folder` (tried by creating and removing a temporary file, which
// also catches read-only file systems and access lists that the permission bits do not show).
bool IsWritableFolder(const QString& folder);

// `installFolder` + "/Rainfall" when that folder can be written; `userDataFolder` otherwise. Both
// absolute, without a trailing "/".
QString WorkFolder(const QString& installFolder, const QString& userDataFolder);
// The same for this program (needs a QCoreApplication): its user data folder (UserDataFolder) is
// made only when the Rainfall folder cannot be written.
QString WorkFolder(const QString& installFolder);

// The working files of a run in `workFolder` ("temp.out", "temp.tsf", "temp.svg", "rain.tsf",
// "tss.tsf"), deleted; errors are ignored. Returns the files deleted. The installation's own folders
// are cleaned by DeleteRunWorkingFiles; this serves a work folder elsewhere, whose other files (the
// user's reports) are left alone.
QStringList DeleteWorkFolderFiles(const QString& workFolder);

} // namespace tarnsize
