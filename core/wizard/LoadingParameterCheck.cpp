#include "core/wizard/LoadingParameterCheck.h"

#include "core/project/NumberFormat.h"
#include "core/wizard/BoxNumber.h"

#include <array>

namespace tarnsize {
namespace {

// The loading functions' parameters: exponents and rates must be positive (0 stops the build-up or
// the wash-off), concentrations positive (0 carries no solids), availability values non-negative (the
// availability is A + B x i^C, at most 1). The upper bounds lie far beyond any calibrated value and
// keep the exponentials finite.
constexpr double kLargestRate = 10.0;             // 1/day, 1/mm, exponents
constexpr double kLargestConcentration = 10000.0; // mg/L
constexpr double kLargestParticleSize = 10000.0;  // um
constexpr double kLargestWashoffFactor = 100.0;   // kg per (mm/h)^exponent

const std::array<LoadingParameterRange, 10> kRanges{{
    {&Project::BuildupPower, "The exponential buildup power", 0, false, kLargestRate, ""},
    {&Project::WashoffExponent, "The exponential washoff exponent", 0, false, kLargestRate, ""},
    {&Project::BuildupEmc, "The target event mean concentration", 0, false, kLargestConcentration, "mg/l"},
    {&Project::AvailabilityA, "The availability constant A", 0, true, 1, ""},
    {&Project::AvailabilityB, "The availability factor B", 0, true, kLargestRate, ""},
    {&Project::AvailabilityC, "The availability exponent C", 0, true, kLargestRate, ""},
    {&Project::AvailabilitySize, "The particle size affected by availability", 0, true, kLargestParticleSize, "um"},
    {&Project::Emc, "The event mean concentration (EMC)", 0, false, kLargestConcentration, "mg/l"},
    {&Project::PowerWashoffFactor, "The power washoff factor", 0, false, kLargestWashoffFactor, ""},
    {&Project::PowerWashoffExponent, "The power washoff exponent", 0, false, kLargestRate, ""},
}};

QString WithUnit(double value, const char* unit) {
    const QString number = ShortestText(static_cast<float>(value));
    return *unit ? number + QLatin1Char(' ') + QLatin1String(unit) : number;
}

const QString kLoadingParameterErrorTitle = QStringLiteral("Error entering the TSS loading parameters");

// "from 0 to 1" or "greater than 0 and at most 10000 mg/l".
QString LoadingRangeText(const LoadingParameterRange& range) {
    return range.lowestAllowed ? QStringLiteral("from ") + WithUnit(range.lowest, "") + QStringLiteral(" to ") +
                                     WithUnit(range.highest, range.unit)
                               : QStringLiteral("greater than ") + WithUnit(range.lowest, "") +
                                     QStringLiteral(" and at most ") + WithUnit(range.highest, range.unit);
}

} // namespace

const LoadingParameterRange* LoadingRangeOf(float Project::*field) {
    for (const LoadingParameterRange& range : kRanges)
        if (range.field == field) return &range;
    return nullptr;
}

std::optional<Message> CheckLoadingParameter(const LoadingParameterRange& range, const QString& text) {
    const auto value = BoxNumber(text);
    const bool aboveLowest = value && (range.lowestAllowed ? *value >= range.lowest : *value > range.lowest);
    if (aboveLowest && *value <= range.highest) return std::nullopt;
    return Message{kLoadingParameterErrorTitle,
                   QLatin1String(range.name) + QStringLiteral(" must be a number ") + LoadingRangeText(range) +
                       QLatin1Char('.'),
                   MessageIcon::Information};
}

Message NegativeLoadingParameter(const LoadingParameterRange& range) {
    return Message{kLoadingParameterErrorTitle,
                   QLatin1String(range.name) + QStringLiteral(" cannot be negative: it must be a number ") +
                       LoadingRangeText(range) + QLatin1Char('.'),
                   MessageIcon::Information};
}

} // namespace tarnsize
