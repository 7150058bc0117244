/*
 * Turns one station's days, given in date order, into a RecordCheck and renders it as a report or
 * as JSON. CheckRecord makes a single pass: it takes the record type and station from the first
 * heading and the period from the first and last dates. It then walks each day's value groups in
 * stamp order, counting missing values, adding year totals and marking wet days. It tracks at most
 * one open flagged period at a time, which flag characters open and close. Afterwards it lists the
 * months of the record's calendar years that no day falls in, and text() and json() present the
 * same fields.
 */
#include "core/stations/RecordCheck.h"
#include "core/project/Project.h"
#include "core/project/Units.h"
#include "core/stations/NdcRecordFile.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace tarnsize {

namespace {

// Converts hundredths to inches with two decimals: 125 gives "1.25".
QString Inches(double hundredths) { return QString::number(hundredths / kHundredthsPerInch, 'f', 2); }

// A depth of the record (hundredths of an inch) in the unit shown: inches to two decimals or
// millimetres to one.
QString RecordDepthText(double hundredths, bool metric) {
    // The millimetre text is converted from the same hundredths and rounded to one decimal, so
    // both units come from the stored integer depth.
    return metric ? QString::number(hundredths / kHundredthsPerInch * kMillimetresPerInch, 'f', 1) : Inches(hundredths);
}

// An hour-ending stamp of 1440 prints as "24:00" on the same date rather than 00:00 of the next
// day; 90 prints as "01:30".
QString Stamp(const QDate& date, int minutes) {
    return date.toString(Qt::ISODate) + QStringLiteral(" %1:%2")
                                            .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// These are the "kind" strings written into the JSON periods.
QString KindName(RecordPeriod::Kind kind) {
    switch (kind) {
    case RecordPeriod::Kind::Missing:
        return QStringLiteral("missing");
    case RecordPeriod::Kind::Accumulated:
        return QStringLiteral("accumulated");
    case RecordPeriod::Kind::Deleted:
        return QStringLiteral("deleted");
    }
    return {};
}

// An unclosed period ends at the record's end. A closed period at a single stamp shows only its
// start. Only accumulated periods carry a total.
QString PeriodText(const RecordPeriod& p, bool metric) {
    QString text = QStringLiteral("  ") + Stamp(p.startDate, p.startStamp);
    if (!p.closed) return text + QStringLiteral(" to the end of the record (not closed)");
    if (p.endDate != p.startDate || p.endStamp != p.startStamp)
        text += QStringLiteral(" to ") + Stamp(p.endDate, p.endStamp);
    if (p.kind == RecordPeriod::Kind::Accumulated)
        text += QStringLiteral("  total ") + RecordDepthText(p.total, metric) +
                (metric ? QStringLiteral(" mm") : QStringLiteral(" in"));
    return text;
}

} // namespace

// Both end months are counted: January to December of one year gives 12. Either date being invalid
// (no records) gives 0.
int RecordCheck::months() const {
    if (!firstDate.isValid() || !lastDate.isValid()) return 0;
    return (lastDate.year() - firstDate.year()) * kMonthsPerYear + lastDate.month() - firstDate.month() + 1;
}

// Rounds to one decimal: 13 months gives round(10.83) = 11, so 1.1 years.
double RecordCheck::years() const { return std::round(months() * 10.0 / kMonthsPerYear) / 10.0; }

QString RecordCheck::yearsText() const { return QString::number(years(), 'f', 1); }

// Counts the listed periods of one kind, closed or not.
int RecordCheck::count(RecordPeriod::Kind kind) const {
    return static_cast<int>(
        std::count_if(periods.cbegin(), periods.cend(), [&](const RecordPeriod& p) { return p.kind == kind; }));
}

// An empty list returns the default check: zero counts, invalid dates and no missing months.
RecordCheck CheckRecord(const QList<NdcDay>& days) {
    RecordCheck check;
    if (days.isEmpty()) return check;
    // The record type is columns 1-3 and the station columns 4-11, both taken only from the first
    // day.
    check.recordType = days.front().heading.left(3);
    check.station = days.front().heading.mid(3, 8);
    check.firstDate = days.front().date;
    check.lastDate = days.back().date;
    check.firstYear = check.firstDate.year();
    check.lastYear = check.lastDate.year();
    check.days = static_cast<int>(days.size());

    // Only one period is open at a time, whatever its kind; an opener or a closer of another kind
    // settles the one that is open.
    std::optional<RecordPeriod> open;
    // An opener while another period is open lists the earlier one as unclosed instead of dropping
    // it.
    auto openPeriod = [&](RecordPeriod::Kind kind, const QDate& date, int stamp) {
        if (open) check.periods.push_back(*open); // an opener before the last one closed
        open = RecordPeriod{kind, date, stamp, {}, 0, 0, false};
    };
    // A closer of the open kind completes that period. If a different kind is open, that one is
    // listed unclosed. With nothing open, the closer alone becomes a closed period starting and
    // ending at its own stamp.
    auto closePeriod = [&](RecordPeriod::Kind kind, const QDate& date, int stamp, double total) {
        RecordPeriod p = open && open->kind == kind ? *open : RecordPeriod{kind, date, stamp, {}, 0, 0, false};
        if (open && open->kind != kind) check.periods.push_back(*open);
        p.endDate = date;
        p.endStamp = stamp;
        p.total = total;
        p.closed = true;
        check.periods.push_back(p);
        open.reset();
    };

    // March 2001 is stored as 2001 * 12 + 2 = 24014, so consecutive months are consecutive
    // integers.
    QSet<int> months; // year * 12 + month - 1
    for (const NdcDay& day : days) {
        months.insert(day.date.year() * kMonthsPerYear + day.date.month() - 1);
        // Daily totals (hour 25) are left out so they are not added to the year totals twice.
        // Sorting by stamp puts an opener before its closer within a day, and the stable sort
        // keeps groups with equal stamps in file order.
        QList<NdcGroup> groups;
        for (const NdcGroup& g : day.groups)
            if (!g.isDailyTotal()) groups.push_back(g);
        std::stable_sort(groups.begin(), groups.end(),
                         [](const NdcGroup& a, const NdcGroup& b) { return a.stampMinutes() < b.stampMinutes(); });
        bool wet = false;
        for (const NdcGroup& g : groups) {
            // An empty flag is treated as a blank, so it matches none of the period characters.
            const QChar flag = g.flag.isEmpty() ? QLatin1Char(' ') : g.flag.at(0);
            // A 99999 is counted here whatever its flag and never enters the year totals or makes
            // the day wet.
            if (g.isMissing()) {
                ++check.missingValues;
            } else {
                check.yearTotals[day.date.year()] += g.value;
                if (g.value > 0) wet = true;
            }
            const int stamp = g.stampMinutes();
            // Only the first flag character decides. An unflagged 99999 with no period open
            // becomes a one-stamp missing period. Inside an open period it belongs to that period.
            if (flag == QLatin1Char('['))
                openPeriod(RecordPeriod::Kind::Missing, day.date, stamp);
            else if (flag == QLatin1Char('a'))
                openPeriod(RecordPeriod::Kind::Accumulated, day.date, stamp);
            else if (flag == QLatin1Char('{'))
                openPeriod(RecordPeriod::Kind::Deleted, day.date, stamp);
            else if (flag == QLatin1Char(']'))
                closePeriod(RecordPeriod::Kind::Missing, day.date, stamp, 0);
            else if (flag == QLatin1Char('A'))
                closePeriod(RecordPeriod::Kind::Accumulated, day.date, stamp, g.isMissing() ? 0 : g.value);
            else if (flag == QLatin1Char('}'))
                closePeriod(RecordPeriod::Kind::Deleted, day.date, stamp, 0);
            else if (g.isMissing() && !open)
                check.periods.push_back({RecordPeriod::Kind::Missing, day.date, stamp, day.date, stamp, 0, true});
        }
        // A year whose values are all missing or zero still gets a total of 0, so it appears in
        // the per-year lines.
        if (!check.yearTotals.contains(day.date.year())) check.yearTotals[day.date.year()] = 0;
        if (wet) {
            ++check.wetDays;
            ++check.yearWetDays[day.date.year()];
        }
    }
    // A period still open after the last day is listed with closed false and an invalid end date.
    if (open) check.periods.push_back(*open);

    // Every month of the calendar years the record names: a record that ends in June leaves July to
    // December of its last year without a record.
    const int firstMonth = check.firstDate.year() * kMonthsPerYear;
    // A record from March 2000 to June 2001 lists January and February 2000 and July to December
    // 2001, as well as any months missing in between.
    const int lastMonth = check.lastDate.year() * kMonthsPerYear + kMonthsPerYear - 1;
    for (int m = firstMonth; m <= lastMonth; ++m)
        if (!months.contains(m)) check.missingMonths.push_back(QDate(m / kMonthsPerYear, m % kMonthsPerYear + 1, 1));
    return check;
}

// The resolution is named only for the two known record types.
QString RecordCheck::text(bool metric) const {
    QStringList lines;
    const QString resolution = recordType == QLatin1String("15M")   ? QStringLiteral("15 min")
                               : recordType == QLatin1String("HPD") ? QStringLiteral("60 min")
                                                                    : QStringLiteral("unknown resolution");
    lines << QStringLiteral("Record: %1 (%2), station %3").arg(recordType, resolution, station);
    lines << QStringLiteral("Period: %1 to %2, %3 years (%4 months, %5-%6)")
                 .arg(firstDate.toString(Qt::ISODate), lastDate.toString(Qt::ISODate), yearsText())
                 .arg(months())
                 .arg(firstYear)
                 .arg(lastYear);
    // No warning is given for an empty check, whose years() is 0.
    if (days > 0 && years() < kShortRecordYears)
        lines << QStringLiteral("Warning: the record covers %1 years, less than %2: too short to stand for the "
                                "rainfall of a site; a longer record gives a sounder design.")
                     .arg(yearsText())
                     .arg(kShortRecordYears);
    lines << QStringLiteral("Days in the record: %1; wet days: %2").arg(days).arg(wetDays);
    lines << (metric ? QStringLiteral("Total depth per year (mm), wet days:")
                     : QStringLiteral("Total depth per year (in), wet days:"));
    // Depths are right-aligned to 7 characters and wet days to 4; a year with no wet days shows 0.
    for (auto it = yearTotals.cbegin(); it != yearTotals.cend(); ++it)
        lines << QStringLiteral("  %1  %2  %3")
                     .arg(it.key())
                     .arg(RecordDepthText(it.value(), metric), 7)
                     .arg(yearWetDays.value(it.key()), 4);
    lines << QStringLiteral("Missing values (99999): %1").arg(missingValues);
    // The kinds are reported in this fixed order. Each kind gets its count, then its periods in
    // the order they were listed.
    const struct {
        RecordPeriod::Kind kind;
        const char* caption;
    } kinds[] = {
        {RecordPeriod::Kind::Missing, "Missing periods ([ ... ] or a single 99999)"},
        {RecordPeriod::Kind::Accumulated, "Accumulated periods (a ... A, the total at the end)"},
        {RecordPeriod::Kind::Deleted, "Deleted periods ({ ... })"},
    };
    for (const auto& k : kinds) {
        lines << QStringLiteral("%1: %2").arg(QLatin1String(k.caption)).arg(count(k.kind));
        for (const RecordPeriod& p : periods)
            if (p.kind == k.kind) lines << PeriodText(p, metric);
    }
    // Each missing month is shown as its year and month only.
    QStringList gaps;
    for (const QDate& m : missingMonths) gaps << m.toString(QStringLiteral("yyyy-MM"));
    lines << QStringLiteral("Months without a record: %1")
                 .arg(gaps.isEmpty() ? QStringLiteral("none") : gaps.join(QStringLiteral(", ")));
    // The skipped-records line appears only when the caller set a count above 0.
    if (droppedRecords > 0)
        lines << QStringLiteral("Records of other elements skipped (not precipitation, such as QGAG): %1")
                     .arg(droppedRecords);
    return lines.join(QLatin1Char('\n'));
}

// Year keys become strings and depths are converted to inches. A period gets "end" only when
// closed and "totalInches" only when accumulated.
QJsonObject RecordCheck::json() const {
    QJsonObject totals, wet;
    for (auto it = yearTotals.cbegin(); it != yearTotals.cend(); ++it) {
        totals[QString::number(it.key())] = it.value() / kHundredthsPerInch;
        wet[QString::number(it.key())] = yearWetDays.value(it.key());
    }
    QJsonArray list;
    for (const RecordPeriod& p : periods) {
        QJsonObject o{{QStringLiteral("kind"), KindName(p.kind)},
                      {QStringLiteral("start"), Stamp(p.startDate, p.startStamp)},
                      {QStringLiteral("closed"), p.closed}};
        if (p.closed) o[QStringLiteral("end")] = Stamp(p.endDate, p.endStamp);
        if (p.kind == RecordPeriod::Kind::Accumulated) o[QStringLiteral("totalInches")] = p.total / kHundredthsPerInch;
        list.append(o);
    }
    QJsonArray gaps;
    for (const QDate& m : missingMonths) gaps.append(m.toString(QStringLiteral("yyyy-MM")));
    return QJsonObject{{QStringLiteral("recordType"), recordType},
                       {QStringLiteral("station"), station},
                       {QStringLiteral("firstDate"), firstDate.toString(Qt::ISODate)},
                       {QStringLiteral("lastDate"), lastDate.toString(Qt::ISODate)},
                       {QStringLiteral("firstYear"), firstYear},
                       {QStringLiteral("lastYear"), lastYear},
                       {QStringLiteral("years"), years()},
                       {QStringLiteral("months"), months()},
                       {QStringLiteral("shortRecord"), days > 0 && years() < kShortRecordYears},
                       {QStringLiteral("days"), days},
                       {QStringLiteral("wetDays"), wetDays},
                       {QStringLiteral("missingValues"), missingValues},
                       {QStringLiteral("yearTotalsInches"), totals},
                       {QStringLiteral("yearWetDays"), wet},
                       {QStringLiteral("periods"), list},
                       {QStringLiteral("monthsWithoutRecord"), gaps},
                       {QStringLiteral("skippedRecords"), droppedRecords}};
}

} // namespace tarnsize
