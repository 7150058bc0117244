/*
 * Edits and resets of the open project: default site and loading values, a change of units,
 * forgetting run results and deleting the run's working files, and packing values for the engine.
 * Text from boxes goes through boxValue, so blank or bad text counts as 0. The width follows from
 * the area through RecomputeWidth, which both ResetSiteDefaults and EditArea call. ClearResults
 * zeroes the results through ForgetResults and deletes the working files unless
 * SuspendResultClearing is set.
 */
#include "core/project/ProjectOperations.h"

#include "core/project/NumberFormat.h"
#include "core/project/Units.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cmath>

namespace tarnsize {
namespace {

constexpr double kSquareMetresPerHectare = 10000.0; // m2/ha
constexpr double kSquareFeetPerAcre = 43560.0;      // ft2/ac
// Divided into inches for the US defaults, then multiplied back into millimetres in the metric
// branch.
constexpr double kDostraEvaporation = 4.05;         // mm/day, the "Dostra" default

// A box's numeric value: blank or non-numeric text gives 0.
float boxValue(const QString& text) {
    bool ok = false;
    const float value = QLocale::c().toFloat(text.trimmed(), &ok);
    return ok ? value : 0.0f;
}

void removeMatching(const QString& folder, const QStringList& patterns) {
    QDir dir(folder);
    // An empty path would give a QDir for the current directory, so this guard keeps files there
    // from being deleted.
    if (folder.isEmpty() || !dir.exists()) return;
    // Hidden files match too; a failed remove is ignored.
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
    // The US values are set first; for Metric, only the values that carry a unit are overwritten.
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
    // For "Dostra" the value is 4.05 / 25.4 in/day, which Metric turns back into about 4.05
    // mm/day.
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
    // The width changes only when the area is above 0, as RecomputeWidth requires.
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
    // -1 stands for no recommended model.
    p.RecommendedModel = -1;
    p.RecommendedOilModel = -1;
    p.ResultsAvailable = false;
    p.ContinuityError = 0.0f;
}

void ClearResults(Project& p) {
    if (p.SuspendResultClearing) return;
    ForgetResults(p);
    DeleteRunWorkingFiles(p.InstallFolder);
}

bool ChangeUnits(Project& p, const QString& units) {
    // Choosing the current units again changes nothing and returns false, so results are kept.
    if (units == p.Units) return false;
    p.Units = units;
    ApplyUnits(p);
    ClearResults(p);
    return true;
}

EngineParameters FillEngineParameters(const Project& p) {
    EngineParameters e;
    // The values are placed by position, so this order is the order in which the engine receives
    // them.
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
    // A zero, negative or NaN area leaves the width as it was.
    if (!(p.TotalArea > 0.0f)) return;
    const double perUnitArea = p.Units == QLatin1String("Metric") ? kSquareMetresPerHectare : kSquareFeetPerAcre;
    // The area is converted to m² or ft² and doubled after the square root: 1 ha gives 2·√10000 =
    // 200 m, and 1 ac gives 2·√43560 ≈ 417.4 ft.
    p.Width = static_cast<float>(2.0 * std::sqrt(p.TotalArea * perUnitArea));
}

void EditArea(Project& p, const QString& text) {
    const float previous = p.TotalArea;
    p.TotalArea = boxValue(text);
    // With a positive fraction, the impervious area follows the new total; otherwise the fraction
    // and the area are both set to 0.
    if (p.ImperviousFraction > 0.0f) {
        p.ImperviousArea = p.ImperviousFraction * p.TotalArea;
    } else {
        p.ImperviousFraction = 0.0f;
        p.ImperviousArea = 0.0f;
    }
    // The width is recomputed only when the area really changed, so re-entering the same area
    // keeps the current width.
    if (p.TotalArea > 0.0f && p.TotalArea != previous) RecomputeWidth(p);
}

ImperviousnessEdit EditImperviousness(Project& p, const QString& text) {
    constexpr float kFullyImpervious = 100.0f; // %
    ImperviousnessEdit edit{text, false};
    float value = boxValue(text);
    // Entries above 100 are capped, and the box text is rewritten to "100".
    if (value > kFullyImpervious) {
        value = kFullyImpervious;
        edit.boxText = QStringLiteral("100");
    }
    // "45" gives a fraction of 0.45 and an imperviousness of 45.
    p.ImperviousFraction = value / 100.0f;
    p.Imperviousness = p.ImperviousFraction * 100.0f;
    if (p.TotalArea > 0.0f) {
        p.ImperviousArea = p.ImperviousFraction * p.TotalArea;
    } else {
        p.ImperviousArea = 0.0f;
        // With no area, there is no impervious area, and the caller is told to clear that box.
        edit.clearAreaBox = true;
    }
    return edit;
}

} // namespace tarnsize
