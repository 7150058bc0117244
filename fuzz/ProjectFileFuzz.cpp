// Fuzz target: any bytes read as a project file either open (every value inside its range) or give
// the warning with nothing of the open project changed; never a crash or a hang.
#include "core/project/Project.h"
#include "core/project/ProjectFile.h"
#include "core/startup/ProjectCommands.h"
#include "fuzz/FuzzFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzzing::scratchPath(".bzp");
    if (!fuzzing::writeScratch(path, data, size)) return 0;
    tarnsize::Project project; // no installation folder: nothing is deleted on opening
    const tarnsize::Project before = project;
    const auto warning = tarnsize::OpenProjectFile(project, QString::fromStdString(path));
    if (warning) {
        if (!(project == before)) std::abort();
        return 0;
    }
    if (project.Imperviousness < 0 || project.Imperviousness > 100 || project.TotalArea < 0 ||
        project.EndYear < project.StartYear || project.ParticleCount < 0 || project.ParticleCount > 30)
        std::abort();
    return 0;
}
