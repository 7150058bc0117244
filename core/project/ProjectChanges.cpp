/*
 * Keeps the project-file text of the project's inputs when it is marked saved, and reports a
 * change when a fresh text differs from it.
 */
#include "core/project/ProjectChanges.h"

#include "core/project/ProjectFile.h"
#include "core/project/ProjectOperations.h"

namespace tarnsize {

QString ProjectChanges::InputsText(const Project& project) {
    // Works on a copy, so the caller's project keeps its record path, station row and results.
    Project inputs = project;
    inputs.RainfallFilePath.clear();
    inputs.StationRow = 0;
    ForgetResults(inputs);
    return ProjectFileText(inputs);
}

void ProjectChanges::markSaved(const Project& project) { saved_ = InputsText(project); }

bool ProjectChanges::changed(const Project& project) const { return InputsText(project) != saved_; }

} // namespace tarnsize
