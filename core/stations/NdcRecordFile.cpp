#include "core/stations/NdcRecordFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <map>

namespace tarnsize {
namespace {

constexpr int kHeadingColumns = 17;
constexpr int kGroupColumns = 12;
constexpr int kFirstGroupColumn = 30; // 0-based start of the first group
constexpr int kMinutesPerDay = 1440;  // min/day

std::optional<int> Field(const QString& line, int from, int width) {
    bool ok = false;
    const int v = line.mid(from, width).trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

QString ValueText(double value) {
    if (value == std::floor(value) && value >= 0 && value < 1e6)
        return QStringLiteral(" %1").arg(static_cast<int>(value), 5, 10, QLatin1Char('0'));
    return QStringLiteral("%1").arg(value, 6, 'f', 2);
}

QString FlagText(const QString& flag) { return flag.leftJustified(2, QLatin1Char(' '), true); }

} // namespace

std::optional<NdcDay> NdcRecordFile::ParseLine(const QString& raw, QString* error) {
    auto fail = [&](const QString& what) -> std::optional<NdcDay> {
        if (error) *error = what;
        return std::nullopt;
    };
    QString line = raw;
    while (line.endsWith(QLatin1Char('\r')) || line.endsWith(QLatin1Char('\n'))) line.chop(1);
    if (line.size() < kFirstGroupColumn) return fail(QStringLiteral("record shorter than its heading"));
    NdcDay day;
    day.heading = line.left(kHeadingColumns);
    const auto year = Field(line, 17, 4), month = Field(line, 21, 2), dom = Field(line, 23, 4);
    const auto count = Field(line, 27, 3);
    if (!year) return fail(QStringLiteral("year (columns 18-21)"));
    if (!month) return fail(QStringLiteral("month (columns 22-23)"));
    if (!dom) return fail(QStringLiteral("day (columns 24-27)"));
    if (!count) return fail(QStringLiteral("count (columns 28-30)"));
    day.date = QDate(*year, *month, *dom);
    if (!day.date.isValid()) return fail(QStringLiteral("date (columns 18-27)"));
    const QString padded = line.leftJustified(kFirstGroupColumn + *count * kGroupColumns, QLatin1Char(' '));
    for (int g = 0; g < *count; ++g) {
        const int at = kFirstGroupColumn + g * kGroupColumns;
        const auto hour = Field(padded, at, 2), minute = Field(padded, at + 2, 2);
        bool ok = false;
        const double value = padded.mid(at + 4, 6).trimmed().toDouble(&ok);
        if (!hour || !minute || !ok)
            return fail(
                QStringLiteral("value group %1 (columns %2-%3)").arg(g + 1).arg(at + 1).arg(at + kGroupColumns));
        day.groups.push_back({*hour, *minute, value, padded.mid(at + 10, 2)});
    }
    return day;
}

QString NdcRecordFile::FormatLine(const NdcDay& day) {
    QString line = day.heading.leftJustified(kHeadingColumns, QLatin1Char(' '), true);
    line += QStringLiteral("%1%2%3%4")
                .arg(day.date.year(), 4, 10, QLatin1Char('0'))
                .arg(day.date.month(), 2, 10, QLatin1Char('0'))
                .arg(day.date.day(), 4, 10, QLatin1Char('0'))
                .arg(day.groups.size(), 3, 10, QLatin1Char('0'));
    for (const NdcGroup& g : day.groups) {
        line += QStringLiteral("%1%2").arg(g.hour, 2, 10, QLatin1Char('0')).arg(g.minute, 2, 10, QLatin1Char('0'));
        line += ValueText(g.value) + FlagText(g.flag);
    }
    return line;
}

std::optional<Message> NdcRecordFile::Read(const QString& path, QList<NdcDay>& days) {
    days.clear();
    QFile file(path);
    if (auto reason = OpenRegularFile(file, kRecordFileLimit))
        return Message{QStringLiteral("Station record"), QStringLiteral("Can't open %1: it %2").arg(path, *reason),
                       MessageIcon::Warning};
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine());
        ++lineNumber;
        if (line.trimmed().isEmpty()) continue;
        QString error;
        const std::optional<NdcDay> day = ParseLine(line, &error);
        if (!day)
            return Message{
                QStringLiteral("Station record"),
                QStringLiteral("%1, line %2: %3 is not in the NCDC layout").arg(path).arg(lineNumber).arg(error),
                MessageIcon::Warning};
        days.push_back(*day);
    }
    return std::nullopt;
}

std::optional<Message> NdcRecordFile::Write(const QString& path, const QList<NdcDay>& days) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Message{QStringLiteral("Station record"), QStringLiteral("Can't write ") + path, MessageIcon::Warning};
    for (const NdcDay& day : days) file.write((FormatLine(day) + QStringLiteral("\r\n")).toLatin1());
    if (!file.commit())
        return Message{QStringLiteral("Station record"), QStringLiteral("Can't write ") + path, MessageIcon::Warning};
    return std::nullopt;
}

std::optional<NdcRecordFile::YearRange> NdcRecordFile::Years(const QString& path) {
    QFile file(path);
    if (OpenRegularFile(file, kRecordFileLimit)) return std::nullopt;
    QString first, last;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine());
        if (line.trimmed().isEmpty()) continue;
        if (first.isEmpty()) first = line;
        last = line;
    }
    const auto a = Field(first, 17, 4), b = Field(last, 17, 4);
    if (!a || !b) return std::nullopt;
    return YearRange{*a, *b};
}

QList<NdcRecordFile::Accumulation> NdcRecordFile::SpreadAccumulations(QList<NdcDay>& days, int stepMinutes) {
    QList<Accumulation> periods;
    if (days.isEmpty() || stepMinutes <= 0) return periods;
    const QString heading = days.front().heading;
    const QDate origin = days.front().date;

    // Absolute stamp of a group: minutes since the day before the first record, so that a stamp is
    // never 0 (hour-ending stamps run from stepMinutes to 1440).
    auto stampOf = [&](const QDate& date, int minutes) { return origin.daysTo(date) * kMinutesPerDay + minutes; };
    auto dayOf = [&](qint64 stamp) { return origin.addDays((stamp - 1) / kMinutesPerDay); };
    auto minutesOf = [&](qint64 stamp) {
        return static_cast<int>(stamp - (stamp - 1) / kMinutesPerDay * kMinutesPerDay);
    };

    // Every value group in time order: (stamp, day index, group index).
    struct At {
        qint64 stamp;
        int day;
        int group;
    };
    QList<At> sequence;
    for (int d = 0; d < days.size(); ++d)
        for (int g = 0; g < days[d].groups.size(); ++g)
            if (!days[d].groups[g].isDailyTotal())
                sequence.push_back({stampOf(days[d].date, days[d].groups[g].stampMinutes()), d, g});
    std::stable_sort(sequence.begin(), sequence.end(), [](const At& a, const At& b) { return a.stamp < b.stamp; });

    std::map<qint64, double> added; // stamp -> spread value
    QList<At> removed;              // the opening and closing groups of spread periods
    for (qsizetype i = 0; i < sequence.size(); ++i) {
        const NdcGroup& open = days[sequence[i].day].groups[sequence[i].group];
        if (!open.flag.startsWith(QLatin1Char('a'))) continue;
        Accumulation period;
        period.startDate = days[sequence[i].day].date;
        period.startStamp = open.stampMinutes();
        qsizetype j = i + 1;
        for (; j < sequence.size(); ++j) {
            const NdcGroup& g = days[sequence[j].day].groups[sequence[j].group];
            if (g.flag.startsWith(QLatin1Char('A')) || g.flag.startsWith(QLatin1Char('a')) || !g.isMissing() ||
                g.flag.trimmed().isEmpty() == false)
                break;
        }
        if (j == sequence.size()) {
            period.note = QStringLiteral("no closing total");
            periods.push_back(period);
            continue;
        }
        const NdcGroup& close = days[sequence[j].day].groups[sequence[j].group];
        period.endDate = days[sequence[j].day].date;
        period.endStamp = close.stampMinutes();
        period.steps = static_cast<int>((sequence[j].stamp - sequence[i].stamp) / stepMinutes + 1);
        if (!close.flag.startsWith(QLatin1Char('A')) || close.isMissing()) {
            period.note = close.isMissing() ? QStringLiteral("closing total missing")
                                            : QStringLiteral("another value or flag inside the period");
            periods.push_back(period);
            i = j - 1;
            continue;
        }
        period.total = close.value;
        period.spread = true;
        const auto total = static_cast<qint64>(std::llround(close.value));
        for (int s = 0; s < period.steps; ++s) {
            const qint64 share = (s + 1) * total / period.steps - s * total / period.steps;
            if (share > 0) added[sequence[i].stamp + static_cast<qint64>(s) * stepMinutes] = static_cast<double>(share);
        }
        removed << sequence[i] << sequence[j];
        periods.push_back(period);
        i = j;
    }
    if (added.empty() && removed.isEmpty()) return periods;

    // Rebuild the days: drop the opening and closing groups, add the spread values, add missing days.
    std::map<QDate, NdcDay> byDate;
    for (int d = 0; d < days.size(); ++d) {
        NdcDay day = days[d];
        day.groups.clear();
        for (int g = 0; g < days[d].groups.size(); ++g) {
            const bool drop =
                std::any_of(removed.cbegin(), removed.cend(), [&](const At& a) { return a.day == d && a.group == g; });
            if (!drop) day.groups.push_back(days[d].groups[g]);
        }
        byDate[day.date] = day;
    }
    QList<QDate> touched;
    for (const auto& [stamp, value] : added) {
        const QDate date = dayOf(stamp);
        auto it = byDate.find(date);
        if (it == byDate.end()) {
            NdcDay day;
            day.heading = heading;
            day.date = date;
            day.groups.push_back({25, 0, 0, QStringLiteral("  ")});
            it = byDate.emplace(date, day).first;
        }
        const int minutes = minutesOf(stamp);
        it->second.groups.push_back({minutes / 60, minutes % 60, value, QStringLiteral("  ")});
        if (!touched.contains(date)) touched << date;
    }
    for (const At& a : removed) {
        const QDate date = days[a.day].date;
        if (!touched.contains(date)) touched << date;
    }
    for (const QDate& date : touched) {
        NdcDay& day = byDate[date];
        std::stable_sort(day.groups.begin(), day.groups.end(),
                         [](const NdcGroup& a, const NdcGroup& b) { return a.stampMinutes() < b.stampMinutes(); });
        double sum = 0;
        bool missingLeft = false;
        for (const NdcGroup& g : day.groups) {
            if (g.isDailyTotal()) continue;
            if (g.isMissing())
                missingLeft = true;
            else
                sum += g.value;
        }
        if (day.groups.isEmpty() || !day.groups.back().isDailyTotal())
            day.groups.push_back({25, 0, 0, QStringLiteral("  ")});
        NdcGroup& total = day.groups.back();
        total.value = sum;
        if (!missingLeft) total.flag = QStringLiteral("  ");
    }
    days.clear();
    for (const auto& [date, day] : byDate) days.push_back(day);
    return periods;
}

} // namespace tarnsize
