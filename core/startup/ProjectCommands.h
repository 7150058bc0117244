#pragma once
// The project commands "New" and "Open" as they reach the open project: the project record reset or
// filled from a file, with what lies outside the project layer applied on top (the distributor's
// settings, the region's model catalogue, the distribution list, the station's design-table file).
// Start-up, the main window and the command line call these.
#include "core/common/Message.h"
#include "core/project/Project.h"
#include "core/project/ProjectFile.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace tarnsize {

class EditionSettings;

// Resets `project` to a new project: the new-project defaults, distribution 3 loaded and then the list
// entry with code 11 selected when the current region/distributor list offers it, results cleared,
// target/area/imperviousness/station/detail fields blanked, `ProjectDate` = `today` in the system's short
// date form, then `Units` = `distributorDefaultUnits` applied with ApplyUnits (values converted from
// `PreviousUnits`), and the run's working files deleted (when `InstallFolder` is set). `Region`,
// `Distributor`, `BrandName`, `Edition` and the catalogue are not changed. Never fails.
void NewProject(Project& project, const QString& distributorDefaultUnits, const QDate& today = QDate::currentDate());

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

// Opens the project file at `path` into `project`: reads and checks it (ReadProjectFile, for
// `project.Edition`), then applies it. In every failure `project` (and nothing the hooks hold) is
// changed. On success the distributor, units and region of the file are applied in that order, the
// values are stored without conversion, the PSD list entry of `PsdIndex` (if the list offers it) loads
// its library rows over the stored ones, and the results are cleared (working files deleted). Returns
// the warning of ReadProjectFile, or nothing on success.
std::optional<Message> OpenProjectFile(Project& project, const QString& path, const ProjectFileHooks& hooks = {});

// OpenProjectFile with the program's distributor settings: `edition` switches to the file's
// distributor (ApplyDistributor) and chooses the help file again after the file's region. On failure
// `edition` is unchanged too.
std::optional<Message> OpenProjectFile(Project& project, const QString& path, EditionSettings& edition);

} // namespace tarnsize
