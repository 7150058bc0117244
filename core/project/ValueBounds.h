#pragma once
// The physical bounds of a project's site values. A value outside its bound describes no drainage
// site, and the simulation cannot route it: its water balance no longer closes (a Manning's n of
// 1e-10 loses 60 % of the rain) while the models still get a recommendation. The project file's reader,
// the site page and the run refuse such values, naming the field, the value and the bound.
//
// Each bound is stated here once, in metric units, with its reason; the US bound is the metric one
// converted with the program's own factors (Units.h), so that a project switched between the two
// systems stays within its bounds. Flows are bounded in the internal flow unit (m3/s, cfs).
#include "core/project/Project.h"

#include <QString>

#include <optional>

namespace tarnsize {

// What a bound is measured in, and so how it converts and which unit word it shows.
enum class BoundUnit {
    None,        // a ratio (Manning's n)
    Percent,     // %, the same in both systems
    Area,        // ha / ac
    Length,      // m / ft
    Depth,       // mm / in
    Intensity,   // mm/h / in/h
    Evaporation, // mm/day / in/day
    PerSecond,   // 1/s, the same in both systems
    Flow,        // internal flow unit: m3/s / cfs
    Months,      // months, the same in both systems
};

struct ValueBound {
    const char* field; // the project field, as messages name it
    BoundUnit unit;
    double low;  // smallest value allowed, metric unit
    double high; // largest value allowed, metric unit
    // 0 is allowed beside low to high: a value not entered yet, which the run asks for.
    bool zeroMeansNotEntered = false;
};

// A precast separator serves a site of a few hectares; over 1000 ha every model treats well under 1 %
// of the flow. Below 10 m2 (0.001 ha) a site is a patch of pavement, not a catchment that a separator
// drains, and the simulation's single-precision runoff of so small a surface rounds away (1e-7 ha gives
// no runoff at all, and every model an empty result). 0 is a site whose area is not entered yet.
inline constexpr ValueBound kTotalAreaBound{"TotalArea", BoundUnit::Area, 0.001, 1000.0, true};
inline constexpr ValueBound kImperviousnessBound{"Imperviousness", BoundUnit::Percent, 0.0, 100.0};
// Overland flow width: the default is twice the side of the site's square (6.3 km for 1000 ha); a width
// far beyond any site's makes the surface drain faster than a step and breaks the water balance
// (1e9 m: 30 % of the rain lost). 0 stands for a width not computed yet, with no area.
inline constexpr ValueBound kWidthBound{"Width", BoundUnit::Length, 0.0, 20000.0};
// Ground flatter than 0.01 % does not drain by overland flow (a slope of 0 gives no runoff at all);
// steeper than 100 % (45 degrees) is a wall, not a drainage surface.
inline constexpr ValueBound kSlopeBound{"Slope", BoundUnit::Percent, 0.01, 100.0};
// Depression storage of paved and pervious surfaces is a few millimetres (woodland 15 mm); deeper
// hollows are storage, entered in the storage-discharge table.
inline constexpr ValueBound kImpDepressionStorageBound{"ImpDepressionStorage", BoundUnit::Depth, 0.0, 50.0};
inline constexpr ValueBound kPervDepressionStorageBound{"PervDepressionStorage", BoundUnit::Depth, 0.0, 50.0};
// Manning's n of overland flow runs from 0.011 (smooth concrete) to 0.8 (dense woods); below 0.005
// no surface is that smooth, and the surface empties faster than a step (n 1e-10: 60 % of the rain
// lost).
inline constexpr ValueBound kImpManningNBound{"ImpManningN", BoundUnit::None, 0.005, 1.0};
inline constexpr ValueBound kPervManningNBound{"PervManningN", BoundUnit::None, 0.005, 1.0};
// Horton rates: the initial rate of the most open sand is about 250 mm/h.
inline constexpr ValueBound kMaxInfiltrationBound{"MaxInfiltration", BoundUnit::Intensity, 0.0, 500.0};
inline constexpr ValueBound kMinInfiltrationBound{"MinInfiltration", BoundUnit::Intensity, 0.0, 500.0};
// Horton decay: published values lie between 1 and 20 per hour; the curve needs a decay above 0 (its
// end, 16 / k, would lie at infinity), and 0.01 1/s (36 per hour) reaches the final rate within minutes.
inline constexpr ValueBound kDecayRateBound{"DecayRate", BoundUnit::PerSecond, 1e-5, 0.01};
// Recovery of the capacity in dry weather: a share of the decay rate, 0 (none) to 1 (as fast as it fell).
inline constexpr ValueBound kRegenerationRateBound{"RegenerationRate", BoundUnit::PerSecond, 0.0, 1.0};
// The highest daily pan evaporation measured anywhere is about 15 mm.
inline constexpr ValueBound kEvaporationBound{"Evaporation", BoundUnit::Evaporation, 0.0, 25.0};
// A base flow above 1 m3/s (1000 L/s) is a stream's, not a site's.
inline constexpr ValueBound kDryWeatherFlowBound{"DryWeatherFlow", BoundUnit::Flow, 0.0, 1.0};
// A clean-out cycle longer than 50 years is no maintenance (0: clean-out is not modelled).
inline constexpr ValueBound kMaintenanceMonthsBound{"MaintenanceMonths", BoundUnit::Months, 0.0, 600.0};

// The unit word of `unit` in the unit system `units` ("Metric" or "US"): "m", "ft", "%", "" (None).
QString BoundUnitWord(BoundUnit unit, const QString& units);

// The bound's low and high end in the unit system `units`.
double BoundLow(const ValueBound& bound, const QString& units);
double BoundHigh(const ValueBound& bound, const QString& units);

// Why `value` (in `units`; flows in the internal unit) lies outside `bound`, as "1e+09 m is outside 0 to
// 20000 m" (the value as `valueText` when given, as it was written); nothing when it lies within (up
// to float rounding) and is a finite number.
std::optional<QString> OutsideBound(const ValueBound& bound, double value, const QString& units,
                                    const QString& valueText = QString());

// A minimum (final) infiltration rate above the maximum (initial) one, as "12 mm/h is above
// MaxInfiltration 10 mm/h"; nothing when in order.
std::optional<QString> InfiltrationRatesOutOfOrder(double minRate, double maxRate, const QString& units);

// The first site value of `project` outside its bound, or a minimum infiltration rate above the
// maximum, as "Width: 1e+09 m is outside 0 to 20000 m"; nothing when every value lies within.
std::optional<QString> FindSiteValueOutOfBounds(const Project& project);

} // namespace tarnsize
