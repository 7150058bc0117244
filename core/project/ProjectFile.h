#pragma once
// The project file (".bzp"): one value per line in a fixed order, CR LF line ends, Windows-1252 text
// (UTF-8 accepted when reading).
#include "core/common/Message.h"
#include "core/project/Project.h"

#include <QString>

#include <optional>

namespace tarnsize {

// The name a project is saved under or opened from: the file name's last extension (from its last "."
// on) replaced by ".bzp" ("site" and "site.txt" give "site.bzp", "site.v2.bzp" stays). Dots in folder
// names are not taken for an extension.
QString ProjectSaveName(const QString& chosenPath);

// The text a project file of `project` holds: its lines, CR LF ended.
QString ProjectFileText(const Project& project);

// Writes `project` to `path` (replacing an existing file only once the whole file is written). Text
// fields have their line breaks replaced by blanks. Returns a warning naming the file on failure,
// nothing on success.
std::optional<Message> WriteProjectFile(const Project& project, const QString& path);

// What a project file holds, read and checked; none of it has reached the open project yet.
struct ProjectFileContent {
    QString rainfallFilePath; // line 1
    QString outputFilePath;   // line 2
    QString distributor;      // line 3 (line 4, the edition, is the one the file was read for)
    Project values;           // lines 5 on, in their fields, in the file's units and region
};

// Reads and checks the project file at `path`, written under `edition`. A file of another edition gives
// the warning "Can't read project file:" CR LF CR LF path; a file that cannot be opened, is shorter than
// its layout, or holds a malformed value gives the same warning followed by the line number, the field
// and the fault. On success `content` holds the file's values and nothing is returned; on failure
// `content` is unchanged. Applying the content to the open project (distributor, units, region, the
// distribution list) is the caller's: OpenProjectFile (core/startup/ProjectCommands.h).
std::optional<Message> ReadProjectFile(const QString& path, const QString& edition, ProjectFileContent& content);

} // namespace tarnsize
