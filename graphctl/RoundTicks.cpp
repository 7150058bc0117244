#include "graphctl/RoundTicks.h"

#include <QCategoryAxis>
#include <QDateTime>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <functional>

namespace plotmere {
namespace {

constexpr double kMillisecondsPerMinute = 60.0 * 1000.0;
constexpr double kMillisecondsPerHour = 60.0 * kMillisecondsPerMinute;
constexpr double kMillisecondsPerDay = 24.0 * kMillisecondsPerHour;
constexpr double kMillisecondsPerMonth = 30.44 * kMillisecondsPerDay; // on average, to rule out steps quickly
constexpr double kMillisecondsPerYear = 365.25 * kMillisecondsPerDay;

enum class DateUnit { Minute, Hour, Day, Month, Year };

struct DateStep {
    DateUnit unit;
    int count;
};

// The round steps of a date/time axis, finest first (years beyond these follow RoundTickInterval).
constexpr DateStep kDateSteps[] = {
    {DateUnit::Minute, 1}, {DateUnit::Minute, 5}, {DateUnit::Minute, 15}, {DateUnit::Minute, 30},
    {DateUnit::Hour, 1},   {DateUnit::Hour, 3},   {DateUnit::Hour, 6},    {DateUnit::Hour, 12},
    {DateUnit::Day, 1},    {DateUnit::Day, 2},    {DateUnit::Day, 7},     {DateUnit::Day, 14},
    {DateUnit::Month, 1},  {DateUnit::Month, 2},  {DateUnit::Month, 3},   {DateUnit::Month, 6}};

double ApproximateMilliseconds(DateStep step) {
    switch (step.unit) {
    case DateUnit::Minute:
        return step.count * kMillisecondsPerMinute;
    case DateUnit::Hour:
        return step.count * kMillisecondsPerHour;
    case DateUnit::Day:
        return step.count * kMillisecondsPerDay;
    case DateUnit::Month:
        return step.count * kMillisecondsPerMonth;
    case DateUnit::Year:
        return step.count * kMillisecondsPerYear;
    }
    return kMillisecondsPerDay;
}

QString DateTickFormat(DateUnit unit) {
    switch (unit) {
    case DateUnit::Minute:
    case DateUnit::Hour:
        return QStringLiteral("yyyy/MM/dd hh:mm");
    case DateUnit::Day:
        return QStringLiteral("yyyy/MM/dd");
    case DateUnit::Month:
        return QStringLiteral("MMM yyyy");
    case DateUnit::Year:
        return QStringLiteral("yyyy");
    }
    return QStringLiteral("yyyy/MM/dd");
}

// The first whole multiple of `step` at or above `value`.
qint64 CeilToMultiple(qint64 value, qint64 step) {
    const qint64 remainder = ((value % step) + step) % step;
    return remainder == 0 ? value : value + (step - remainder);
}

// The ticks of one step within [minMs, maxMs], at most `limit` + 1 of them (enough to tell that
// the step gives too many).
QList<DateTick> DateTicksOfStep(DateStep step, double minMs, double maxMs, int limit) {
    QList<DateTick> ticks;
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(minMs)));
    const QDate day = first.date();
    // The candidate instants in order, from the round instant at or before the range's start.
    std::function<QDateTime(qint64)> instant;
    qint64 index = 0;
    switch (step.unit) {
    case DateUnit::Year:
        index = CeilToMultiple(day.year(), step.count);
        instant = [](qint64 year) { return QDateTime(QDate(static_cast<int>(year), 1, 1), QTime(0, 0)); };
        break;
    case DateUnit::Month:
        index = CeilToMultiple(static_cast<qint64>(day.year()) * 12 + day.month() - 1, step.count);
        instant = [](qint64 month) {
            const auto year = static_cast<int>(month >= 0 ? month / 12 : (month - 11) / 12);
            return QDateTime(QDate(year, static_cast<int>(month - qint64(year) * 12) + 1, 1), QTime(0, 0));
        };
        break;
    case DateUnit::Day:
        index = CeilToMultiple(day.toJulianDay(), step.count);
        instant = [](qint64 julian) { return QDateTime(QDate::fromJulianDay(julian), QTime(0, 0)); };
        break;
    case DateUnit::Hour:
    case DateUnit::Minute: {
        const int perDay = step.unit == DateUnit::Hour ? 24 : 24 * 60;
        const qint64 start = day.toJulianDay() * perDay;
        index = CeilToMultiple(start, step.count);
        const bool hours = step.unit == DateUnit::Hour;
        instant = [perDay, hours](qint64 k) {
            const qint64 julian = k >= 0 ? k / perDay : (k - perDay + 1) / perDay;
            const auto within = static_cast<int>(k - julian * perDay);
            const QTime time = hours ? QTime(within, 0) : QTime(within / 60, within % 60);
            return QDateTime(QDate::fromJulianDay(julian), time);
        };
        break;
    }
    }
    const QString format = DateTickFormat(step.unit);
    for (;; index += step.count) {
        const QDateTime at = instant(index);
        const auto ms = static_cast<double>(at.toMSecsSinceEpoch());
        if (ms > maxMs) break;
        if (ms < minMs) continue;
        const QString label = at.toString(format);
        // A local time that occurs twice (the autumn's changed hour) is labelled once.
        if (!ticks.isEmpty() && (ticks.back().label == label || ticks.back().axisValue >= ms)) continue;
        ticks.append(DateTick{ms, label});
        if (ticks.size() > limit) break;
    }
    return ticks;
}

} // namespace

double RoundTickInterval(double span, int maxTicks) {
    if (!(span > 0) || !std::isfinite(span)) return 1;
    // A span holds at most floor(span / interval) + 1 multiples of the interval.
    const double smallest = span / std::max(1, maxTicks);
    double power = std::pow(10.0, std::floor(std::log10(smallest)));
    for (;; power *= 10) {
        for (const double mantissa : {1.0, 2.0, 5.0}) {
            const double interval = mantissa * power;
            if (std::floor(span / interval * (1 + 1e-12)) + 1 <= maxTicks) return interval;
        }
    }
}

QList<DateTick> RoundDateTicks(double minMs, double maxMs, int maxTicks) {
    if (!(maxMs > minMs) || !std::isfinite(minMs) || !std::isfinite(maxMs)) return {};
    const double span = maxMs - minMs;
    for (const DateStep step : kDateSteps) {
        if (span / ApproximateMilliseconds(step) > maxTicks + 2) continue; // surely too many
        QList<DateTick> ticks = DateTicksOfStep(step, minMs, maxMs, maxTicks);
        if (ticks.size() <= maxTicks) return ticks;
    }
    // Whole years: 1, 2 or 5 times a power of ten, as on a value axis.
    auto years = static_cast<int>(RoundTickInterval(span / kMillisecondsPerYear, maxTicks));
    for (years = std::max(years, 1);; years *= 2) {
        QList<DateTick> ticks = DateTicksOfStep(DateStep{DateUnit::Year, years}, minMs, maxMs, maxTicks);
        if (ticks.size() <= maxTicks) return ticks;
    }
}

namespace {

void ApplyValueTicks(QValueAxis* axis, int maxTicks) {
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(RoundTickInterval(axis->max() - axis->min(), maxTicks));
}

void ApplyDateTicks(QCategoryAxis* axis, int maxTicks) {
    const QList<DateTick> ticks = RoundDateTicks(axis->min(), axis->max(), maxTicks);
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    axis->setStartValue(ticks.isEmpty() ? axis->min() : ticks.front().axisValue);
    for (const DateTick& tick : ticks) axis->append(tick.label, tick.axisValue);
}

} // namespace

void SetRoundRange(QValueAxis* axis, double min, double max, int maxTicks) {
    double interval = RoundTickInterval(max - min, maxTicks);
    double low = min, high = max;
    for (int widened = 0; widened < 8; ++widened) {
        low = std::floor(min / interval) * interval;
        high = std::ceil(max / interval) * interval;
        const double wider = RoundTickInterval(high - low, maxTicks);
        if (wider <= interval * (1 + 1e-9)) break;
        interval = wider;
    }
    if (!(high > low)) high = low + interval;
    axis->setRange(low, high);
}

void KeepValueTicksRound(QValueAxis* axis, int maxTicks) {
    ApplyValueTicks(axis, maxTicks);
    QObject::connect(axis, &QValueAxis::rangeChanged, axis, [axis, maxTicks] { ApplyValueTicks(axis, maxTicks); });
}

void KeepDateTicksRound(QCategoryAxis* axis, int maxTicks) {
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    ApplyDateTicks(axis, maxTicks);
    QObject::connect(axis, &QValueAxis::rangeChanged, axis, [axis, maxTicks] { ApplyDateTicks(axis, maxTicks); });
}

} // namespace plotmere
