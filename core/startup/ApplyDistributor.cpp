#include "core/startup/ApplyDistributor.h"

#include "core/project/Project.h"
#include "core/project/Units.h"
#include "core/psd/PsdLibrary.h"
#include "core/run/ModelCatalogue.h"
#include "core/startup/EditionSettings.h"

namespace tarnsize {

bool ApplyDistributor(Project& project, EditionSettings& edition) {
    if (!edition.Apply(project.Distributor, project.InstallFolder)) return false;
    project.BrandName = edition.BrandName;
    project.Units = edition.DefaultUnits;
    project.Region = edition.DefaultRegion;
    ApplyRegion(project); // the region's catalogue; it may set BrandName again ("Australia": Kavelint)
    ApplyUnits(project);
    // The distribution list is rebuilt for the new region and distributor with the distributor's default
    // selected (loaded in the units just applied); a list without that code keeps the rows loaded.
    FillPsdList(project, edition.NewProjectPsdCode);
    edition.ChooseHelpFile(project.Distributor, project.Region, project.InstallFolder);
    return true;
}

} // namespace tarnsize
