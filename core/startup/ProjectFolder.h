#pragma once
// The folder the "Save" and "Open" dialogs start in: the installation folder where it can be written
// (a program run from its build folder or a private copy), else the user's documents folder, since an
// installed program's folder belongs to the system and the user could save nothing there.
#include <QString>

namespace tarnsize {

// `installFolder` when a file can be created in it; otherwise `documentsFolder`, or the home folder when
// that is empty.
QString ProjectFolder(const QString& installFolder, const QString& documentsFolder);
// The same with the user's documents folder of this desktop (QStandardPaths::DocumentsLocation).
QString ProjectFolder(const QString& installFolder);

} // namespace tarnsize
