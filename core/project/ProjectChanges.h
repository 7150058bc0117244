#pragma once
// Whether the open project holds changes that were neither saved nor opened: the project-file text of
// the project is kept when it is started, opened or saved, and compared with its text now. What the
// program sets by itself is left out of the comparison: the record file's path (rebuilt from the
// station for this installation), the grid row of the station list and the results of the last run.
#include "core/project/Project.h"

#include <QString>

namespace tarnsize {

class ProjectChanges {
public:
    // The project as it is now counts as saved (after New, Open and Save).
    void markSaved(const Project& project);
    // Whether the project's inputs differ from those it had when last marked saved.
    bool changed(const Project& project) const;

    // The project-file text the comparison is made on.
    static QString InputsText(const Project& project);

private:
    QString saved_;
};

} // namespace tarnsize
