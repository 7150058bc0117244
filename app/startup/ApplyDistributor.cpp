/*
 * Applies an edition's distributor settings to a project: brand, default units and region, then
 * the region and unit settings, then the help file.
 */
#include "startup/ApplyDistributor.h"

#include "project/Project.h"
#include "project/Units.h"
#include "run/ModelCatalogue.h"
#include "startup/EditionSettings.h"

namespace tarnsize {

bool ApplyDistributor(Project& project, EditionSettings& edition) {
    // A failed edition apply returns false before any project field changes.
    if (!edition.Apply(project.Distributor, project.InstallFolder)) return false;
    project.BrandName = edition.BrandName;
    project.Units = edition.DefaultUnits;
    project.Region = edition.DefaultRegion;
    ApplyRegion(project);  // the region's catalogue; it may set BrandName again ("Australia": Kavelint)
    ApplyUnits(project);
    edition.ChooseHelpFile(project.Distributor, project.Region, project.InstallFolder);
    return true;
}

}  // namespace tarnsize
