#include "core/project/ProjectOperations.h"

#include "core/project/NumberFormat.h"
#include "core/project/Units.h"
#include "core/psd/PsdLibrary.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cmath>

namespace tarnsize {
namespace {

constexpr double kSquareMetresPerHectare = 10000.0; // m2/ha
constexpr double kSquareFeetPerAcre = 43560.0;      // ft2/ac
constexpr double kMillimetresPerInch = 25.4;        // mm/in
constexpr double kDostraEvaporation = 4.05;         // mm/day, the "Dostra" default
constexpr int kNewProjectPsdCode = 3;               // loaded first by "New"
constexpr int kStartupDistributorPsdCode = 11;      // then selected when the list offers it

// A box's numeric value: blank or non-numeric text gives 0.
float boxValue(const QString& text) {
    bool ok = false;
    const float value = QLocale::c().toFloat(text.trimmed(), &ok);
    return ok ? value : 0.0f;
}

void removeMatching(const QString& folder, const QStringList& patterns) {
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return;
    for (const QString& name : dir.entryList(patterns, QDir::Files | QDir::Hidden)) dir.remove(name);
}

} // namespace

QString ShortDateText(const QDate& date) { return QLocale::system().toString(date, QLocale::ShortFormat); }

void DeleteRunWorkingFiles(const QString& installFolder) {
    if (installFolder.isEmpty()) return;
    removeMatching(installFolder, {"temp.*", "temp*.jpg", "temp*.pdf", "temp0*.doc"});
    removeMatching(installFolder + "/Rainfall", {"temp.*", "rain.tsf"});
}

namespace {

// The site defaults in the current units (without the width).
void siteDefaults(Project& p) {
    p.FrozenStartMonth = 0;
    p.FrozenEndMonth = 0;
    p.DryWeatherFlow = 0.0f;
    p.MaintenanceMonths = 12;
    p.ImpManningN = 0.015f;
    p.PervManningN = 0.25f;
    p.ImpDepressionStorage = 0.02f; // in
    p.PervDepressionStorage = 0.2f; // in
    p.Slope = 2.0f;                 // %
    p.MaxInfiltration = 2.44f;      // in/hr
    p.MinInfiltration = 0.4f;       // in/hr
    p.DecayRate = 0.00055f;         // 1/s
    p.RegenerationRate = 0.01f;     // 1/s
    p.Evaporation = p.Distributor == QLatin1String("Dostra")
                        ? static_cast<float>(kDostraEvaporation / kMillimetresPerInch)
                        : 0.1f; // in/day
    if (p.Units == QLatin1String("Metric")) {
        p.ImpDepressionStorage = 0.508f;                                         // mm
        p.PervDepressionStorage = 5.08f;                                         // mm
        p.MaxInfiltration = 61.976f;                                             // mm/h
        p.MinInfiltration = 10.16f;                                              // mm/h
        p.Evaporation = static_cast<float>(p.Evaporation * kMillimetresPerInch); // mm/day
    }
}

} // namespace

void ResetSiteDefaults(Project& p) {
    siteDefaults(p);
    RecomputeWidth(p);
}

void ResetLoadingDefaults(Project& p) {
    p.BuildupPower = 0.4f;
    p.BuildupEmc = 125.0f;
    p.WashoffExponent = 0.2f;
    p.AvailabilityA = 0.057f;
    p.AvailabilityB = 0.04f;
    p.AvailabilityC = 1.1f;
    p.AvailabilitySize = 400.0f;
    p.Emc = 125.0f;
    p.PowerWashoffFactor = 0.08f;
    p.PowerWashoffExponent = 1.15f;
}

void ForgetResults(Project& p) {
    p.ModelRemoval.fill(0.0f);
    p.RunoffTreated.fill(0.0f);
    p.OilModelRemoval.fill(0.0f);
    p.OilRunoffTreated.fill(0.0f);
    p.RecommendedModel = -1;
    p.RecommendedOilModel = -1;
    p.ResultsAvailable = false;
}

void ClearResults(Project& p) {
    if (p.SuspendResultClearing) return;
    ForgetResults(p);
    DeleteRunWorkingFiles(p.InstallFolder);
}

bool ChangeUnits(Project& p, const QString& units) {
    if (units == p.Units) return false;
    p.Units = units;
    ApplyUnits(p);
    ClearResults(p);
    return true;
}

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
    siteDefaults(p);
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

EngineParameters FillEngineParameters(const Project& p) {
    EngineParameters e;
    e.integers = {p.LoadingMethod, p.Flocculation,    p.MaintenanceMonths,     p.PsdCount,           p.StartYear,
                  p.EndYear,       p.SandStartMonth,  p.SandEndMonth,          p.FrozenStartMonth,   p.FrozenEndMonth,
                  p.AnnualResults, p.DesignTableMode, p.PowerWinterStartMonth, p.PowerWinterEndMonth};
    e.site = {p.TotalArea,
              p.Imperviousness,
              p.Width,
              p.ImpDepressionStorage,
              p.PervDepressionStorage,
              p.Slope,
              p.MaxInfiltration,
              p.MinInfiltration,
              p.DecayRate,
              p.RegenerationRate,
              p.Evaporation,
              p.PervManningN,
              p.ImpManningN};
    e.loading = {p.AvailabilityA, p.AvailabilityB, p.AvailabilityC,   p.AvailabilitySize,   p.Emc,
                 p.BuildupEmc,    p.BuildupPower,  p.WashoffExponent, p.PowerWashoffFactor, p.PowerWashoffExponent,
                 p.SandLoad};
    return e;
}

void RecomputeWidth(Project& p) {
    if (!(p.TotalArea > 0.0f)) return;
    const double perUnitArea = p.Units == QLatin1String("Metric") ? kSquareMetresPerHectare : kSquareFeetPerAcre;
    p.Width = static_cast<float>(2.0 * std::sqrt(p.TotalArea * perUnitArea));
}

void EditArea(Project& p, const QString& text) {
    const float previous = p.TotalArea;
    p.TotalArea = boxValue(text);
    if (p.ImperviousFraction > 0.0f) {
        p.ImperviousArea = p.ImperviousFraction * p.TotalArea;
    } else {
        p.ImperviousFraction = 0.0f;
        p.ImperviousArea = 0.0f;
    }
    if (p.TotalArea > 0.0f && p.TotalArea != previous) RecomputeWidth(p);
}

ImperviousnessEdit EditImperviousness(Project& p, const QString& text) {
    constexpr float kFullyImpervious = 100.0f; // %
    ImperviousnessEdit edit{text, false};
    float value = boxValue(text);
    if (value > kFullyImpervious) {
        value = kFullyImpervious;
        edit.boxText = QStringLiteral("100");
    }
    p.ImperviousFraction = value / 100.0f;
    p.Imperviousness = p.ImperviousFraction * 100.0f;
    if (p.TotalArea > 0.0f) {
        p.ImperviousArea = p.ImperviousFraction * p.TotalArea;
    } else {
        p.ImperviousArea = 0.0f;
        edit.clearAreaBox = true;
    }
    return edit;
}

} // namespace tarnsize
