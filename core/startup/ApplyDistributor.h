#pragma once
// Switching the distributor: at start-up ("Dostra") and when a project saved under another distributor
// is opened.
#include <QString>

namespace tarnsize {

struct Project;
class EditionSettings;

// Applies the settings of project.Distributor: `edition` takes that distributor's settings (the
// "unchanged" entries keep the previous distributor's values), the project takes its BrandName and its
// default Units and Region; then the region is applied (catalogue, brand: ApplyRegion) and the units
// are applied (relabelling and converting the record from PreviousUnits: ApplyUnits), the particle
// size list is rebuilt selecting the distributor's default distribution (FillPsdList), and the help
// file is chosen for the distributor and the region. Paths (affiliate logo, help file) are taken in
// project.InstallFolder.
// Returns false and changes nothing when project.Distributor is not one of the four distributors.
bool ApplyDistributor(Project& project, EditionSettings& edition);

} // namespace tarnsize
