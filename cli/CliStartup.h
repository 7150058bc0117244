#pragma once
// What every command sets up as the program does at start-up: the installation folder (program
// folder, TARNSIZE_HOME, or --install-dir) and the start-up distributor "Dostra" of edition "CD"
// applied to a project record.
#include "cli/CommandLine.h"
#include "core/project/Project.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/InstallFolder.h"

#include <functional>
#include <optional>

namespace tarnsize::cli {

struct CliStartup {
    InstallFolder install;
    EditionSettings edition;
    // The start-up project: "Dostra" applied, VersionText set. Its InstallFolder stays empty until a
    // command needs it, so that setting up (New, Open) deletes no working files of a run that may be
    // going on beside this one.
    Project project;

    // The main line's code for table headings ("BRX" while the edition names none).
    QString mainLineCode() const;
};

// ApplyDistributor with the installation folder's paths (logo, help file); the record's
// InstallFolder is left empty afterwards.
void ApplyDistributorIn(Project& project, EditionSettings& edition, const QString& installFolder);

// Resolves the installation folder from `installDirOption` (empty: not given), TARNSIZE_HOME and
// the program folder, and applies the start-up distributor. Returns nothing and prints the one-line
// error when the folder does not exist.
std::optional<CliStartup> StartUp(CliContext& context, const QString& command, const QString& installDirOption);

// Reads the project file `projectPath` into startup.project as opening it in the program does (the
// file's distributor applied, the help file chosen again) and sets its installation folder. Prints
// the one-line error and returns false when the file is missing or cannot be read.
bool ReadCommandProject(CliContext& context, const QString& command, CliStartup& startup, const QString& projectPath);

// The folder a run's working files go to: `workDirOption` (empty: not given), made only inside a
// folder that exists, so that a mistyped path is not created; without it `defaultFolder`. Prints the
// one-line error and returns nothing when the option names no usable folder.
std::optional<QString> CommandWorkFolder(CliContext& context, const QString& command, const QString& workDirOption,
                                         const QString& defaultFolder);

// The line a run prints when the work folder's lock is held by another process and it waits:
// "tarnsize-cli COMMAND: waiting for process N, which runs in FOLDER (one run at a time in a work folder)".
std::function<void(qint64)> WorkFolderWaitNotice(CliContext& context, const QString& command, const QString& folder);

// Why a run did not complete, as the command line says it: the run's checks that name a step of the
// desktop program's wizard are said in the command line's own words (the option that sets the value);
// every other message as its one line; `fallback` when there is none.
QString RunProblemText(const std::optional<Message>& message, const QString& fallback);

} // namespace tarnsize::cli
