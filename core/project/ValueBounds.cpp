#include "core/project/ValueBounds.h"

#include "core/project/Units.h"

#include <cmath>

namespace tarnsize {
namespace {

// A value that went through float arithmetic (a unit switch) may lie this share beyond its bound.
constexpr double kBoundTolerance = 1e-6;
constexpr int kMessageDigits = 7; // significant digits of the numbers in a message

bool IsUS(const QString& units) { return units == QLatin1String("US"); }

// Metric units per US unit of `unit` (1 for the units both systems share).
double MetricPerUS(BoundUnit unit) {
    switch (unit) {
    case BoundUnit::Area:
        return kHectaresPerAcre;
    case BoundUnit::Length:
        return kMetresPerFoot;
    case BoundUnit::Depth:
    case BoundUnit::Intensity:
    case BoundUnit::Evaporation:
        return kMillimetresPerInch;
    case BoundUnit::Flow:
        return kCubicMetresPerCubicFoot;
    case BoundUnit::None:
    case BoundUnit::Percent:
    case BoundUnit::PerSecond:
    case BoundUnit::Months:
        break;
    }
    return 1.0;
}

QString Number(double value) { return QString::number(value, 'g', kMessageDigits); }

QString WithUnit(const QString& number, const QString& unit) {
    return unit.isEmpty() ? number : number + (unit == QLatin1String("%") ? QStringLiteral(" %") : u' ' + unit);
}

} // namespace

QString BoundUnitWord(BoundUnit unit, const QString& units) {
    const bool us = IsUS(units);
    switch (unit) {
    case BoundUnit::None:
        return QString();
    case BoundUnit::Percent:
        return QStringLiteral("%");
    case BoundUnit::Area:
        return us ? QStringLiteral("ac") : QStringLiteral("ha");
    case BoundUnit::Length:
        return us ? QStringLiteral("ft") : QStringLiteral("m");
    case BoundUnit::Depth:
        return us ? QStringLiteral("in") : QStringLiteral("mm");
    case BoundUnit::Intensity:
        return us ? QStringLiteral("in/h") : QStringLiteral("mm/h");
    case BoundUnit::Evaporation:
        return us ? QStringLiteral("in/day") : QStringLiteral("mm/day");
    case BoundUnit::PerSecond:
        return QStringLiteral("1/s");
    case BoundUnit::Flow:
        return us ? QStringLiteral("cfs") : QStringLiteral("m3/s");
    case BoundUnit::Months:
        return QStringLiteral("months");
    }
    return QString();
}

double BoundLow(const ValueBound& bound, const QString& units) {
    return IsUS(units) ? bound.low / MetricPerUS(bound.unit) : bound.low;
}

double BoundHigh(const ValueBound& bound, const QString& units) {
    return IsUS(units) ? bound.high / MetricPerUS(bound.unit) : bound.high;
}

std::optional<QString> OutsideBound(const ValueBound& bound, double value, const QString& units,
                                    const QString& valueText) {
    const double low = BoundLow(bound, units);
    const double high = BoundHigh(bound, units);
    const QString unit = BoundUnitWord(bound.unit, units);
    const QString shown = WithUnit(valueText.isEmpty() ? Number(value) : valueText.trimmed(), unit);
    if (!std::isfinite(value)) return QStringLiteral("%1 is not a finite number").arg(shown);
    if (bound.zeroMeansNotEntered && value == 0.0) return std::nullopt;
    // Each end's own share: the area's 0.001 ha would otherwise vanish in the slack of its 1000 ha.
    if (value >= low - kBoundTolerance * std::fabs(low) && value <= high + kBoundTolerance * std::fabs(high))
        return std::nullopt;
    return QStringLiteral("%1 is outside %2 to %3").arg(shown, Number(low), WithUnit(Number(high), unit));
}

std::optional<QString> FindSiteValueOutOfBounds(const Project& p) {
    const std::pair<const ValueBound*, double> values[] = {
        {&kTotalAreaBound, p.TotalArea},
        {&kImperviousnessBound, p.Imperviousness},
        {&kWidthBound, p.Width},
        {&kSlopeBound, p.Slope},
        {&kImpDepressionStorageBound, p.ImpDepressionStorage},
        {&kPervDepressionStorageBound, p.PervDepressionStorage},
        {&kImpManningNBound, p.ImpManningN},
        {&kPervManningNBound, p.PervManningN},
        {&kMaxInfiltrationBound, p.MaxInfiltration},
        {&kMinInfiltrationBound, p.MinInfiltration},
        {&kDecayRateBound, p.DecayRate},
        {&kRegenerationRateBound, p.RegenerationRate},
        {&kEvaporationBound, p.Evaporation},
        {&kDryWeatherFlowBound, p.DryWeatherFlow},
        {&kMaintenanceMonthsBound, static_cast<double>(p.MaintenanceMonths)},
    };
    for (const auto& [bound, value] : values) {
        if (auto fault = OutsideBound(*bound, value, p.Units))
            return QStringLiteral("%1: %2").arg(QLatin1String(bound->field), *fault);
    }
    if (auto fault = InfiltrationRatesOutOfOrder(p.MinInfiltration, p.MaxInfiltration, p.Units))
        return QStringLiteral("%1: %2").arg(QLatin1String(kMinInfiltrationBound.field), *fault);
    return std::nullopt;
}

std::optional<QString> InfiltrationRatesOutOfOrder(double minRate, double maxRate, const QString& units) {
    if (minRate <= maxRate) return std::nullopt;
    const QString unit = BoundUnitWord(BoundUnit::Intensity, units);
    // Horton's curve falls from the initial (maximum) rate to the final (minimum) one.
    return QStringLiteral("%1 is above MaxInfiltration %2")
        .arg(WithUnit(Number(minRate), unit), WithUnit(Number(maxRate), unit));
}

} // namespace tarnsize
