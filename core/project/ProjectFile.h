#pragma once
// The project file (".bzp"): one value per line in a fixed order, CR LF line ends, Windows-1252 text
// (UTF-8 accepted when reading).
#include "core/common/Message.h"
#include "core/project/Project.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarnsize {

class EditionSettings;

// The name a project is saved under or opened from: the file name's last extension (from its last "."
// on) replaced by ".bzp" ("site" and "site.txt" give "site.bzp", "site.v2.bzp" stays). Dots in folder
// names are not taken for an extension.
QString ProjectSaveName(const QString& chosenPath);

// Writes `project` to `path` (replacing an existing file only once the whole file is written). Text
// fields have their line breaks replaced by blanks. Returns a warning naming the file on failure,
// nothing on success.
std::optional<Message> WriteProjectFile(const Project& project, const QString& path);

// What opening a project asks of the distributor settings, which live outside the project record.
struct ProjectFileHooks {
    // Applies the settings of `project.Distributor` (brand, default units and region, contact texts,
    // oil line, links): expected to set `Units`/`Region` to the distributor's defaults and apply them
    // (ApplyUnits, ApplyRegion) and to choose the help file. Unset: the units and region in the record
    // are applied as they are.
    std::function<void(Project&)> applyDistributor;
    // Called after the file's own region has been applied (the help file is chosen again, by the
    // project's distributor: the help rule names some distributors that have no settings of their own).
    std::function<void(const Project&)> regionApplied;
};

// Reads the project file at `path` into `project`. The whole file is read and checked first: a file of
// another edition than `project.Edition` gives the warning "Can't read project file:" CR LF CR LF path;
// a file that cannot be opened, is shorter than its layout, or holds a malformed value gives the same
// warning followed by the line number, the field and the fault. In every failure `project` (and
// nothing the hooks hold) is changed. On success the distributor, units and region of the file are
// applied in that order, the values are stored without conversion, the PSD list entry of `PsdIndex`
// (if the list offers it) loads its library rows over the stored ones, and the results are cleared
// (working files deleted). Returns the warning, or nothing on success.
std::optional<Message> ReadProjectFile(Project& project, const QString& path, const ProjectFileHooks& hooks = {});

// ReadProjectFile with the program's distributor settings: `edition` switches to the file's
// distributor (ApplyDistributor) and chooses the help file again after the file's region. On failure
// `edition` is unchanged too.
std::optional<Message> ReadProjectFile(Project& project, const QString& path, EditionSettings& edition);

} // namespace tarnsize
