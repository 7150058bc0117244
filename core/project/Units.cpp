#include "core/project/Units.h"

#include "core/project/NumberFormat.h"

#include <algorithm>

namespace tarnsize {
namespace {

// Conversion factors between the metric and the US customary record (as the stored files rely on them).
constexpr double kHectareMetresPerAcreFoot = 0.123;   // ha-m/ac-ft
constexpr double kCubicMetresPerHectareMetre = 10000; // m3/ha-m ("Australia" stores cu-m)
constexpr double kTonnesPerTon = 1.016;               // tonne/ton (sand load)
constexpr double kAcresPerHectare = 2.471;            // ac/ha (sand load)
constexpr float kUnitsLitresPerCubicMetre = 1000.0f;  // L/m3 (metric users see L/s)

const QString kUnitsUS = QStringLiteral("US");
const QString kMetric = QStringLiteral("Metric");
const QString kAustralia = QStringLiteral("Australia");

// Every stored dimensional value multiplied (toMetric) or divided by its factor, in double precision
// as the values were always converted, stored back as float.
void convert(Project& p, bool toMetric) {
    auto scale = [toMetric](float& v, double factor) { v = static_cast<float>(toMetric ? v * factor : v / factor); };
    scale(p.TotalArea, kHectaresPerAcre);
    const int particles = std::clamp(p.ParticleCount, 0, kMaxParticleRows);
    for (int i = 0; i < particles; ++i) scale(p.SettlingVelocity[i], kMetresPerFoot);
    for (float* v :
         {&p.ImpDepressionStorage, &p.PervDepressionStorage, &p.MaxInfiltration, &p.MinInfiltration, &p.Evaporation})
        scale(*v, kMillimetresPerInch);
    scale(p.DryWeatherFlow, kCubicMetresPerCubicFoot);
    if (p.DiverterMaxFlow < kNoDiverter) scale(p.DiverterMaxFlow, kCubicMetresPerCubicFoot);
    scale(p.Width, kMetresPerFoot);
    scale(p.SandLoad, kTonnesPerTon * kAcresPerHectare);
    scale(p.PeakIntensity, kMillimetresPerInch);
    const bool cubicMetres = p.Region == kAustralia;
    const int points = std::clamp(p.StoragePointCount, 0, kMaxStoragePoints);
    for (int i = 0; i < points; ++i) {
        if (toMetric) {
            p.Storage[i] = static_cast<float>(p.Storage[i] * kHectareMetresPerAcreFoot);
            if (cubicMetres) p.Storage[i] = static_cast<float>(p.Storage[i] * kCubicMetresPerHectareMetre);
        } else {
            if (cubicMetres) p.Storage[i] = static_cast<float>(p.Storage[i] / kCubicMetresPerHectareMetre);
            p.Storage[i] = static_cast<float>(p.Storage[i] / kHectareMetresPerAcreFoot);
        }
        scale(p.Discharge[i], kCubicMetresPerCubicFoot);
    }
    const double flow =
        toMetric ? p.MaxConveyedFlow * kCubicMetresPerCubicFoot : p.MaxConveyedFlow / kCubicMetresPerCubicFoot;
    p.MaxConveyedFlow = RoundSignificant(static_cast<float>(flow), 3);
}

} // namespace

UnitLabels LabelsFor(const QString& units, const QString& region) {
    if (units == kUnitsUS) {
        return {" (cfs)", " ft/s",      " (ac)",    " (in.)",    " (ft3)", " (ac-ft)",
                " (ft)",  " (in./day)", " (in/hr)", " (ton/ac)", " (ton)", " (gal)"};
    }
    return {" (L/s)", " m/s",      " (ha)",   " (mm)",       " (m3)", region == kAustralia ? " (cu-m)" : " (ha-m)",
            " (m)",   " (mm/day)", " (mm/h)", " (tonne/ha)", " (kg)", " (L)"};
}

QString BareUnit(const QString& label) {
    QString out = label;
    out.remove(u'(').remove(u')');
    return out.trimmed();
}

float FlowUnitsToExternal(const QString& units, float x) {
    return units == kUnitsUS ? x : x * kUnitsLitresPerCubicMetre;
}

float FlowUnitsToInternal(const QString& units, float x) {
    return units == kUnitsUS ? x : x / kUnitsLitresPerCubicMetre;
}

void ApplyUnits(Project& project) {
    if (project.Units == kUnitsUS) {
        if (project.PreviousUnits == kMetric) convert(project, false);
        project.PreviousUnits = kUnitsUS;
    } else if (project.Units == kMetric) {
        if (project.PreviousUnits == kUnitsUS) convert(project, true);
        project.PreviousUnits = project.Units;
    }
}

} // namespace tarnsize
