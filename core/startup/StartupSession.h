#pragma once
// One run of the program from start-up to exit, without windows: the installation folder, the one
// database connection, the distributor settings and the user data folder. The desktop program and the
// command line each own one object of this class (no global state).
#include "core/common/Message.h"
#include "core/startup/ProjectCommands.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/InstallFolder.h"
#include "core/stations/InstallationDatabase.h"

#include <QString>

#include <optional>

namespace tarnsize {

struct Project;

class StartupSession {
public:
    explicit StartupSession(InstallFolder folder);

    // The start-up sequence's data steps, in order: the working files of an earlier start deleted
    // (errors ignored); `project` reset to a new project in US units (PreviousUnits "US",
    // StationStateFilter " All") with project.InstallFolder set; the database opened at
    // installFolder/Sizing.db; Edition "CD", Distributor "Dostra", the oil line off; ApplyDistributor
    // (which converts the new project to the distributor's units and chooses the help file); the user
    // data folder (`userDataBase` + "/" + `programName`, created, else the installation folder);
    // VersionText from the program version; StationKey emptied; the work folder chosen (WorkFolder:
    // the installation's Rainfall folder when writable, else the user data folder, whose run working
    // files of an earlier start are deleted too).
    // Fails, with the message to show before the program ends, when the installation folder is not
    // valid or the database cannot be opened.
    std::optional<Message> Start(Project& project, const QString& userDataBase, const QString& programName);
    // Start() with the user's data location and this program's file name.
    std::optional<Message> Start(Project& project);

    // The clean-up at exit: the report file, the working files of the installation, Rainfall, work and
    // user data folders are deleted (errors ignored), and the database is closed.
    void Exit(const Project& project);

    // What opening a project file needs: the distributor switch and, after the file's region, the
    // help file chosen again. The hooks refer to this object, which must outlive them.
    ProjectFileHooks projectFileHooks();

    const InstallFolder& installFolder() const { return folder_; }
    InstallationDatabase& database() { return database_; }
    const InstallationDatabase& database() const { return database_; }
    EditionSettings& edition() { return edition_; }
    const EditionSettings& edition() const { return edition_; }
    const QString& userDataFolder() const { return userDataFolder_; }
    // Where runs write their working files (see WorkFolder); empty before Start().
    const QString& workFolder() const { return workFolder_; }
    // The cumulative runoff graph a run renders: "temp.svg" in the installation folder while the work
    // folder is the installation's own, else in the work folder.
    QString runGraphFilePath() const;

    // "major.minor.revision" of this program.
    static QString ProgramVersionText();

private:
    InstallFolder folder_;
    InstallationDatabase database_;
    EditionSettings edition_;
    QString userDataFolder_;
    QString workFolder_;
};

} // namespace tarnsize
