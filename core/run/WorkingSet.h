#pragma once
// The working files of the last completed run in a work folder ("temp.out", "temp.tsf", "rain.tsf",
// "tss.tsf"), replaced as one set. The files live in the hidden folder ".working-files" of the work
// folder, and each name in the work folder is a link to its file there ("temp.out" ->
// ".working-files/temp.out"), so that readers open them by their usual names. A run stages its files
// in a folder of its own; InstallWorkingSet exchanges that folder with ".working-files" in one step
// of the file system, so a process killed at any moment leaves the old set or the whole new one,
// never a mixture and never a cut file.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarnsize {

// The names of a run's working files, in the order the run writes them.
const QStringList& WorkingFileNames();
// The hidden folder of the current set inside a work folder.
QString WorkingSetFolderName();

// Makes the files of `stagingFolder` (a folder inside `workFolder`, on its file system) the work
// folder's set, in one step: the staged folder and the current set are exchanged (renameat2 with
// RENAME_EXCHANGE) and the old set is removed with the staging folder; a folder without a set
// (the first run) takes the staged folder's name. Each name then links into the set. Returns why the
// set could not be replaced (the old set is then kept). `stagingFolder` no longer holds the new files
// afterwards.
std::optional<QString> InstallWorkingSet(const QString& stagingFolder, const QString& workFolder);

// Removes the set and its links from `workFolder` (plain files of the names from an older program are
// removed too). Failures are ignored.
void RemoveWorkingSet(const QString& workFolder);

// Called between the steps of InstallWorkingSet with the step's name; for tests that stop a process
// between two steps (null: none).
void SetWorkingSetStepHook(std::function<void(const char* step)> hook);

} // namespace tarnsize
