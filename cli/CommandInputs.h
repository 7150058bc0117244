#pragma once
// The files a command reads, so that no output of the command is written over one of them: `report
// X.bzp -o X.bzp` would turn the project into a PDF, `design-table -o Rainfall/CO3005.ndc` the station's
// record, and every later run would fail. Files are compared by identity (device and inode), so that
// another spelling of the path, a symbolic link or a hard link of an input is found as well.
#include "core/project/Project.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarnsize::cli {

struct CommandInput {
    QString what; // as the refusal names it: "the project file", "the station record"
    QString path;
};

// What every command of an installation may read: the installation's database (the station catalogue)
// and every station record of its Rainfall folder.
QList<CommandInput> InstallationInputs(const QString& installFolder, const QString& databasePath);

// What a run of `project` reads: the project file `projectPath`, the station record it names, every
// station record of the installation's Rainfall folder and the installation's database (the station
// catalogue).
QList<CommandInput> RunInputs(const QString& projectPath, const Project& project, const QString& installFolder,
                              const QString& databasePath);

// The refusal when `outputPath` (given by `option`, "-o", or none) is the same file as one of `inputs`:
// "-o site.bzp is the project file site.bzp, which the command reads (give another name)". Nothing when
// the output is none of them (or does not exist yet).
std::optional<QString> OutputIsAnInput(const QString& option, const QString& outputPath,
                                       const QList<CommandInput>& inputs);

} // namespace tarnsize::cli
