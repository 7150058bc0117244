// The constants every part of the engine shares, each defined once here with its unit.
#ifndef SEDSIM_ENGINE_CONSTANTS_H
#define SEDSIM_ENGINE_CONSTANTS_H

namespace sedsim {

// s: one computation step of the time loop (runoff, loading, routing, settling).
inline constexpr double kStepSeconds = 300.0;
// min: the same step as the time stamps count it.
inline constexpr long long kStepMinutes = 5;
// Steps in a quarter hour of record: each 15-minute depth falls as this many equal 5-minute depths.
inline constexpr int kStepsPerQuarterHour = 3;
// 5-minute steps per hour.
inline constexpr double kStepsPerHour = 12.0;
// Hundredths of an inch per inch: the unit of the record's depths.
inline constexpr double kHundredthsPerInch = 100.0;
// ft/s per in/h: (1/12 ft/in) / (3600 s/h).
inline constexpr double kInPerHToFtPerS = 1.0 / 43200.0;
// L/ft3, exact: 1 ft = 0.3048 m, so 1 ft3 = 0.3048^3 m3 = 28.316846592 L. Also L/s per cfs.
inline constexpr double kLitresPerCubicFoot = 0.3048 * 0.3048 * 0.3048 * 1000.0;

} // namespace sedsim

#endif
