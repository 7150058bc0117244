#pragma once
// Unit labels and unit conversion of the project record.
#include "core/project/Project.h"

#include <QString>

namespace tarnsize {

inline constexpr double kMillimetresPerInch = 25.4; // mm/in
// Conversion factors between the metric and the US customary record (as the stored files rely on them).
inline constexpr double kHectaresPerAcre = 0.4047;         // ha/ac
inline constexpr double kMetresPerFoot = 0.3048;           // m/ft
inline constexpr double kCubicMetresPerCubicFoot = 0.0283; // m3/ft3 (flows: m3/s per cfs)

// Captions' unit labels, each with a leading blank (" (L/s)"), so that "Total area" + AreaLabel reads
// "Total area (ha)".
struct UnitLabels {
    QString FlowLabel, VelocityLabel, AreaLabel, DepthLabel, VolumeLabel, StorageLabel, LengthLabel, EvaporationLabel,
        IntensityLabel, LoadLabel, MassLabel, LiquidLabel;
};

// Labels for `units` ("US" gives the US labels, anything else the metric ones); the storage label is
// " (cu-m)" for metric `region` "Australia".
UnitLabels LabelsFor(const QString& units, const QString& region);
inline UnitLabels LabelsFor(const Project& project) { return LabelsFor(project.Units, project.Region); }

// A label without its parentheses and blanks: " (L/s)" gives "L/s".
QString BareUnit(const QString& label);

// Internal flow (m3/s Metric, cfs US) to what the user sees (L/s Metric, cfs US): x 1000 unless "US".
float FlowUnitsToExternal(const QString& units, float x);
// What the user typed (L/s or cfs) to the internal flow unit: / 1000 unless "US".
float FlowUnitsToInternal(const QString& units, float x);
inline float FlowUnitsToExternal(const Project& p, float x) { return FlowUnitsToExternal(p.Units, x); }
inline float FlowUnitsToInternal(const Project& p, float x) { return FlowUnitsToInternal(p.Units, x); }

// Converts every stored dimensional value from `PreviousUnits` to `Units` when they differ (area,
// settling velocities, depths and rates, flows, width, sand load, peak intensity, storage table, max
// conveyed flow rounded to 3 significant digits; a diverter at 9999999 is left), then sets
// `PreviousUnits` = `Units`. A `Units` text other than "Metric" or "US" converts nothing.
void ApplyUnits(Project& project);

} // namespace tarnsize
