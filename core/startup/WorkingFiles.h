#pragma once
// The clean-up of working files at exit (the run's working files alone are deleted by
// DeleteRunWorkingFiles at start-up, on New and Open and when an engine input changes). Failures to
// delete are ignored.
#include <QString>
#include <QStringList>

namespace tarnsize {

class WorkingFiles {
public:
    // The clean-up at exit: the report file `reportFilePath` (when not empty), the run's working files
    // (DeleteRunWorkingFiles: "temp.*", "temp*.jpg", "temp*.pdf", "temp0*.doc" in `installFolder`,
    // "temp.*" and "rain.tsf" in its Rainfall folder), "temp*.jpg", "temp*.pdf" and "temp0*.doc" in
    // `userDataFolder`, and "Rainfall/tss.tsf". Returns the files deleted (absolute paths) apart from
    // the run's working files.
    static QStringList DeleteAtExit(const QString& installFolder, const QString& userDataFolder,
                                    const QString& reportFilePath);

    // Deletes the files of `folder` (not its subfolders) whose names match one of `patterns`
    // (wildcards, case-insensitive). Returns the files deleted.
    static QStringList DeleteMatching(const QString& folder, const QStringList& patterns);
};

} // namespace tarnsize
