#include "core/startup/ProjectCommands.h"

#include "core/project/NumberFormat.h"
#include "core/project/ProjectOperations.h"
#include "core/project/Units.h"
#include "core/psd/PsdLibrary.h"
#include "core/run/ModelCatalogue.h"
#include "core/startup/ApplyDistributor.h"
#include "core/startup/EditionSettings.h"
#include "core/stations/StationFiles.h"
#include "core/stations/StationSelection.h"

namespace tarnsize {
namespace {

constexpr int kNewProjectPsdCode = 3;          // loaded first by "New"
constexpr int kStartupDistributorPsdCode = 11; // then selected when the list offers it

// Stores the checked values of the file in the open project, in the order the program always applied
// them: distributor, the file's units and region, then the inputs.
void applyContent(Project& p, const ProjectFileContent& content, const ProjectFileHooks& hooks) {
    const Project& f = content.values;
    p.SuspendResultClearing = true;

    p.RainfallFilePath = content.rainfallFilePath;
    p.OutputFilePath = content.outputFilePath;
    p.Distributor = content.distributor;
    if (hooks.applyDistributor) {
        hooks.applyDistributor(p);
    } else {
        ApplyUnits(p);
        ApplyRegion(p);
    }

    p.PreviousUnits = p.Units;
    p.Units = f.Units;
    ApplyUnits(p); // converts the values about to be replaced; the file's values are stored as they are
    p.Region = f.Region;
    ApplyRegion(p);
    if (hooks.regionApplied) hooks.regionApplied(p);

    p.ProjectName = f.ProjectName;
    p.ProjectNumber = f.ProjectNumber;
    p.ProjectLocation = f.ProjectLocation;
    p.DesignerCompany = f.DesignerCompany;
    p.DesignerContact = f.DesignerContact;
    p.ProjectDate = f.ProjectDate;
    p.DesignNotes = f.DesignNotes;
    p.AnnualResults = f.AnnualResults;
    p.OptionalObjectiveType = f.OptionalObjectiveType;
    p.OptionalObjectiveValue = f.OptionalObjectiveValue;
    p.TargetTss = f.TargetTss;

    // A station without a location (saved before such stations were named) goes by state and number.
    p.StationLocation = f.StationId.trimmed().isEmpty() ? f.StationLocation
                                                        : StationName(f.StationLocation, f.StationState, f.StationId);
    p.StationState = f.StationState;
    p.StationCode = f.StationCode;
    p.StationId = f.StationId;
    p.RainfallFileName = f.RainfallFileName;
    p.StationKey = f.RainfallFileName.endsWith(QLatin1String(".NDC"), Qt::CaseInsensitive)
                       ? f.RainfallFileName.chopped(4)
                       : f.RainfallFileName;
    // The design-table file goes with the station (a name that would leave the folder gives none).
    p.DesignTableFilePath =
        p.InstallFolder.isEmpty() || f.StationCode.isEmpty()
            ? QString()
            : StationFiles::DesignTableFilePath(p.InstallFolder, f.StationCode, f.StationId).value_or(QString());
    p.Latitude = f.Latitude;
    p.Longitude = f.Longitude;
    p.Elevation = f.Elevation;
    p.ElevationText = f.ElevationText;
    p.StationStateFilter = f.StationStateFilter;
    p.StationRow = f.StationRow;

    p.TotalArea = f.TotalArea;
    p.Imperviousness = f.Imperviousness;
    p.ImperviousFraction = f.Imperviousness / 100.0f;
    p.ImperviousArea = p.TotalArea * p.ImperviousFraction;
    p.MaxConveyedFlow = f.MaxConveyedFlow;
    p.Width = f.Width;
    p.PsdName = f.PsdName;
    p.PsdIndex = f.PsdIndex;
    p.ParticleCount = f.ParticleCount;
    p.PsdCount = f.PsdCount;
    for (int i = 0; i < f.ParticleCount; ++i) {
        p.SpecificGravity[i] = f.SpecificGravity[i];
        p.ParticleSize[i] = f.ParticleSize[i];
        p.ParticlePercent[i] = f.ParticlePercent[i];
        p.SettlingVelocity[i] = f.SettlingVelocity[i];
    }
    p.SandPsdCount = f.ParticleCount - f.PsdCount;
    for (int s = 0; s < p.SandPsdCount; ++s) {
        p.SandGravity[s] = f.SpecificGravity[f.PsdCount + s];
        p.SandSize[s] = f.ParticleSize[f.PsdCount + s];
        p.SandPercent[s] = f.ParticlePercent[f.PsdCount + s];
    }

    p.Flocculation = f.Flocculation;
    p.StoragePointCount = f.StoragePointCount;
    for (int i = 0; i < f.StoragePointCount; ++i) {
        p.Storage[i] = f.Storage[i];
        p.Discharge[i] = f.Discharge[i];
    }
    p.ImpDepressionStorage = f.ImpDepressionStorage;
    p.PervDepressionStorage = f.PervDepressionStorage;
    p.Slope = f.Slope;
    p.MaxInfiltration = f.MaxInfiltration;
    p.MinInfiltration = f.MinInfiltration;
    p.DecayRate = f.DecayRate;
    p.RegenerationRate = f.RegenerationRate;
    p.Evaporation = f.Evaporation;
    p.LoadingOption = f.LoadingOption;
    p.LoadingMethod = f.LoadingOption; // selecting the option button sets the method to its code
    p.AvailabilityA = f.AvailabilityA;
    p.AvailabilityB = f.AvailabilityB;
    p.AvailabilityC = f.AvailabilityC;
    p.AvailabilitySize = f.AvailabilitySize;
    p.BuildupEmc = f.BuildupEmc;
    p.BuildupPower = f.BuildupPower;
    p.WashoffExponent = f.WashoffExponent;
    p.SandLoad = f.SandLoad;
    p.DiverterMaxFlow = f.DiverterMaxFlow;
    p.SandStartMonth = f.SandStartMonth;
    p.SandEndMonth = f.SandEndMonth;
    p.MaintenanceMonths = f.MaintenanceMonths;
    p.PervManningN = f.PervManningN;
    p.ImpManningN = f.ImpManningN;
    p.Emc = f.Emc;
    p.PowerWashoffFactor = f.PowerWashoffFactor;
    p.PowerWashoffExponent = f.PowerWashoffExponent;
    p.StartYear = f.StartYear;
    p.EndYear = f.EndYear;
    p.DryWeatherFlow = f.DryWeatherFlow;
    p.FrozenStartMonth = f.FrozenStartMonth;
    p.FrozenEndMonth = f.FrozenEndMonth;
    p.PowerWinterStartMonth = f.PowerWinterStartMonth;
    p.PowerWinterEndMonth = f.PowerWinterEndMonth;

    // A listed distribution is loaded again from the library over the rows read (the count becomes the
    // library's); an unlisted code keeps the rows read.
    FillPsdList(p, p.PsdIndex);
    // The max-flow box shows the flow in the user's unit and gives it back through the internal unit.
    const float shown = FlowUnitsToExternal(p, p.MaxConveyedFlow);
    p.MaxConveyedFlow = shown > 0.0f ? FlowUnitsToInternal(p, ShortestText(shown).toFloat()) : 0.0f;

    // An opened project has no results until it is run again.
    p.SuspendResultClearing = false;
    ClearResults(p);
}

} // namespace

void NewProject(Project& p, const QString& distributorDefaultUnits, const QDate& today) {
    // 1. New-project defaults.
    p.AnnualResults = 0;
    p.DesignTableMode = 0;
    p.ProjectDate = ShortDateText(today);
    p.SandLoad = 0.0f;
    p.SandStartMonth = 0;
    p.SandEndMonth = 0;
    p.StoragePointCount = 1;
    p.Storage[0] = 0.0f;
    p.Discharge[0] = 0.0f;
    p.Flocculation = 1;
    p.PowerWinterStartMonth = 0;
    p.PowerWinterEndMonth = 0;
    p.SandPsdCount = 0;
    p.DiverterMaxFlow = kNoDiverter;
    p.PsdIndex = 7;
    p.LoadingMethod = 0;
    p.LoadingOption = 0; // the option button follows the method, so a saved new project reopens with it
    ResetLoadingDefaults(p);
    p.TargetTss = 1.0f;
    p.OptionalObjectiveValue = 0.0f;
    ResetSiteDefaults(p); // the width it may compute is blanked below with the area
    p.OutputFilePath.clear();
    p.ReportFilePath = p.InstallFolder.isEmpty() ? QString() : p.InstallFolder + "/Rainfall/temp.out";

    // 2. Distribution 3, no results, blank inputs. The code goes with the rows, so that a new project
    // saved and opened again keeps them.
    LoadPsd(p, kNewProjectPsdCode);
    p.PsdIndex = kNewProjectPsdCode;
    p.SuspendResultClearing = false;
    ClearResults(p);
    p.RainfallFilePath.clear();
    p.DesignNotes.clear();
    p.StationLocation.clear();
    p.StationState.clear();
    p.OptionalObjectiveType = kObjectiveNone;
    p.OptionalObjectiveValue = 0.0f;
    p.MaxConveyedFlow = 0.0f;
    p.TotalArea = 0.0f;
    p.Imperviousness = 0.0f;
    p.ImperviousFraction = 0.0f;
    p.ImperviousArea = 0.0f;
    p.Width = 0.0f;
    p.ProjectName.clear();
    p.ProjectNumber.clear();
    p.ProjectLocation.clear();
    p.DesignerCompany.clear();
    p.DesignerContact.clear();
    p.ProjectDate = ShortDateText(today);

    // 3. The start-up distributor's default distribution, when this list offers it.
    FillPsdList(p, kStartupDistributorPsdCode);

    // 4. The distributor's default units.
    p.Units = distributorDefaultUnits;
    ApplyUnits(p);

    // 5. No working files of an earlier run.
    DeleteRunWorkingFiles(p.InstallFolder);
}

std::optional<Message> OpenProjectFile(Project& project, const QString& path, const ProjectFileHooks& hooks) {
    ProjectFileContent content;
    if (auto warning = ReadProjectFile(path, project.Edition, content)) return warning;
    applyContent(project, content, hooks);
    return std::nullopt;
}

std::optional<Message> OpenProjectFile(Project& project, const QString& path, EditionSettings& edition) {
    ProjectFileHooks hooks;
    hooks.applyDistributor = [&edition](Project& p) { ApplyDistributor(p, edition); };
    hooks.regionApplied = [&edition](const Project& p) {
        edition.ChooseHelpFile(p.Distributor, p.Region, p.InstallFolder);
    };
    return OpenProjectFile(project, path, hooks);
}

} // namespace tarnsize
