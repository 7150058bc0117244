/*
 * Reads a station record export in one of three layouts, chosen from its first non-blank line,
 * into per-station lists of NdcDay. A heading starting "COOPID" is a space-delimited table with a
 * line of dashes. A heading with STATION and DATE is a CDO table with one value per line, grouped
 * here into days with a computed daily total. Anything else is parsed line by line in the
 * fixed-column layout. Each parser keeps only HPCP and QPCP records, counts the rest in
 * droppedRecords, and gathers days by station in the order stations first appear, sorted by date.
 * content() then gives one station's days as fixed-column bytes.
 */
#include "core/stations/RecordImporter.h"
#include "core/project/NumberFormat.h"
#include "core/stations/NdcRecordFile.h"

#include <QFile>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace tarnsize {

namespace {

// The title of every message this file returns.
const QString kReadErrorTitle = QStringLiteral("Error reading NCDC file");
// The hour that NdcGroup::isDailyTotal recognises.
constexpr int kDailyTotalHour = 25;
constexpr int kMidnightHour = 24; // a stamp of the hour ending at midnight

// An exact comparison, so the element text must already be four characters with no padding.
bool IsPrecipitation(const QString& element) {
    return element == QLatin1String("HPCP") || element == QLatin1String("QPCP");
}

// "HPD" for hourly precipitation, "15M" for fifteen-minute precipitation.
QString RecordTypeOf(const QString& element) {
    // Any element other than QPCP maps to "HPD"; callers pass only precipitation elements.
    return element == QLatin1String("QPCP") ? QStringLiteral("15M") : QStringLiteral("HPD");
}

// A column of a heading line, marked by a run of dashes in the line below it.
struct Column {
    QString name;
    int start = 0;
    int width = 0;
};

// Each run of dashes marks one column, named by the trimmed heading text above that run. Text
// above the gaps between runs is ignored. For a heading "COOPID  CD" over "------ --", COOPID
// starts at 0 with width 6 and CD starts at 7 with width 2.
QList<Column> ColumnsOf(const QString& heading, const QString& dashes) {
    QList<Column> columns;
    int i = 0;
    while (i < dashes.size()) {
        if (dashes.at(i) != QLatin1Char('-')) {
            ++i;
            continue;
        }
        int j = i;
        while (j < dashes.size() && dashes.at(j) == QLatin1Char('-')) ++j;
        columns.push_back({heading.mid(i, j - i).trimmed(), i, j - i});
        i = j;
    }
    return columns;
}

// mid clips at the line end, so a short line yields a shorter or empty cell instead of failing.
QString Cell(const QString& line, const Column& c) { return line.mid(c.start, c.width); }

// Returns the first column with that name, or -1 when none has it.
int IndexOf(const QList<Column>& columns, const QString& name) {
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name == name) return i;
    return -1;
}

// The lines of a file without their line ends; a last empty line is dropped.
QStringList LinesOf(const QByteArray& bytes) {
    // Latin-1 maps every byte to a character, so no input fails to decode. Dropping a trailing CR
    // accepts both CR LF and LF line ends. Only one trailing empty line is removed.
    QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// The line is 1-based; callers pass an index plus one.
Message Fault(const QString& path, int line, const QString& what) {
    return Message{kReadErrorTitle, QStringLiteral("%1, line %2: %3").arg(path).arg(line).arg(what),
                   MessageIcon::Warning};
}

// Collects days by station, keeping the stations in the order of their first record.
class Stations {
public:
    // The element is recorded from the station's first record only; later records of the other
    // precipitation element join the same station.
    ImportedStation& of(const QString& station, const QString& element) {
        auto it = index_.find(station);
        if (it == index_.end()) {
            it = index_.insert(station, static_cast<int>(list_.size()));
            list_.push_back(ImportedStation{station, QString(), element, {}});
        }
        return list_[*it];
    }
    // Days are sorted by date, and days with the same date keep their file order. The list is
    // moved out, so this is called once, after all days are added.
    QList<ImportedStation> take() {
        for (ImportedStation& s : list_)
            std::stable_sort(s.days.begin(), s.days.end(),
                             [](const NdcDay& a, const NdcDay& b) { return a.date < b.date; });
        return std::move(list_);
    }

private:
    QMap<QString, int> index_;
    QList<ImportedStation> list_;
};

// Blank lines are skipped. The first line ParseLine rejects ends the whole read with the field it
// named. A blank element is taken as precipitation.
std::optional<Message> ParseFixed(const QString& path, const QStringList& lines, int first, RecordImport& out) {
    Stations stations;
    for (int n = first; n < lines.size(); ++n) {
        if (lines.at(n).trimmed().isEmpty()) continue;
        QString error;
        const std::optional<NdcDay> day = NdcRecordFile::ParseLine(lines.at(n), &error);
        if (!day) return Fault(path, n + 1, error + QStringLiteral(" is not in the NCDC layout"));
        const QString element = day->heading.mid(11, 4);
        if (!element.trimmed().isEmpty() && !IsPrecipitation(element)) {
            ++out.droppedRecords;
            continue;
        }
        stations.of(day->heading.mid(3, 8), element).days.push_back(*day);
    }
    out.stations = stations.take();
    return std::nullopt;
}

// The heading is at `first`, the dashes on the next line and the data after them. The
// missing-dashes fault names the 1-based line where the dashes belong.
std::optional<Message> ParseSpaceDelimited(const QString& path, const QStringList& lines, int first,
                                           RecordImport& out) {
    if (lines.size() < first + 2)
        return Fault(path, first + 2, QStringLiteral("the line of dashes under the heading is missing"));
    const QList<Column> columns = ColumnsOf(lines.at(first), lines.at(first + 1));
    const int coop = IndexOf(columns, QStringLiteral("COOPID")),
              name = IndexOf(columns, QStringLiteral("STATION NAME"));
    const int cd = IndexOf(columns, QStringLiteral("CD")), elem = IndexOf(columns, QStringLiteral("ELEM"));
    const int un = IndexOf(columns, QStringLiteral("UN")), year = IndexOf(columns, QStringLiteral("YEAR"));
    const int mo = IndexOf(columns, QStringLiteral("MO")), da = IndexOf(columns, QStringLiteral("DA"));
    // Each required column must be present. STATION NAME is optional.
    for (const auto& [index, field] :
         {std::pair{coop, "COOPID"}, {cd, "CD"}, {elem, "ELEM"}, {un, "UN"}, {year, "YEAR"}, {mo, "MO"}, {da, "DA"}}) {
        if (index < 0)
            return Fault(path, first + 1, QStringLiteral("the heading has no column %1").arg(QLatin1String(field)));
    }
    // The value groups: TIME, the value (HOURnn or TOTAL), and two one-character flags.
    struct Group {
        int time, value, flag1, flag2;
        bool total;
    };
    QList<Group> groups;
    // After the DA column, each TIME column opens a group of four columns: time, value, first
    // flag, second flag. The bound i + 3 ensures all four exist. A group whose value column is
    // named TOTAL is the daily total.
    for (int i = da + 1; i + 3 < columns.size();) {
        if (columns.at(i).name != QLatin1String("TIME")) {
            ++i;
            continue;
        }
        groups.push_back({i, i + 1, i + 2, i + 3, columns.at(i + 1).name == QLatin1String("TOTAL")});
        i += 4;
    }
    if (groups.isEmpty()) return Fault(path, first + 1, QStringLiteral("the heading has no TIME columns"));

    Stations stations;
    for (int n = first + 2; n < lines.size(); ++n) {
        const QString& line = lines.at(n);
        if (line.trimmed().isEmpty()) continue;
        const QString element = Cell(line, columns.at(elem)).trimmed();
        if (!IsPrecipitation(element)) {
            ++out.droppedRecords;
            continue;
        }
        // COOPID is padded to 6 digits and CD to 2: "41234" and "5" give "04123405", the
        // 8-character station field of the fixed layout.
        const QString station = Cell(line, columns.at(coop)).trimmed().rightJustified(6, QLatin1Char('0')) +
                                Cell(line, columns.at(cd)).trimmed().rightJustified(2, QLatin1Char('0'));
        const auto y = WholeNumber(Cell(line, columns.at(year))), m = WholeNumber(Cell(line, columns.at(mo)));
        const auto d = WholeNumber(Cell(line, columns.at(da)));
        NdcDay day;
        // Unparsable parts or an impossible date such as 31 February leave the date invalid, and
        // the read fails.
        if (y && m && d) day.date = QDate(*y, *m, *d);
        if (!day.date.isValid()) return Fault(path, n + 1, QStringLiteral("date (YEAR MO DA)"));
        // Record type (3) + station (8) + element (4) + units (2) makes the 17-column heading of
        // the fixed layout; the last two are cut or padded to width.
        day.heading = RecordTypeOf(element) + station + element.leftJustified(4, QLatin1Char(' '), true) +
                      Cell(line, columns.at(un)).trimmed().leftJustified(2, QLatin1Char(' '), true);
        for (const Group& g : groups) {
            const QString timeText = Cell(line, columns.at(g.time));
            // A blank time is allowed only for the total group; in an hourly group it fails the
            // read below.
            if (timeText.trimmed().isEmpty() && g.total) continue;
            const auto time = WholeNumber(timeText);
            bool ok = false;
            const double value = Cell(line, columns.at(g.value)).trimmed().toDouble(&ok);
            if (!time || !ok)
                return Fault(
                    path, n + 1,
                    QStringLiteral("value group %1 (TIME %2)").arg(columns.at(g.value).name, timeText.trimmed()));
            // Each flag cell is cut or padded to one character, so the flag is always two
            // characters.
            const QString flag = Cell(line, columns.at(g.flag1)).leftJustified(1, QLatin1Char(' '), true) +
                                 Cell(line, columns.at(g.flag2)).leftJustified(1, QLatin1Char(' '), true);
            // The total becomes hour 25. Other groups are kept only with a nonzero value or a
            // flag, so plain zero hours are dropped. TIME 1330 gives hour 13, minute 30.
            if (g.total) {
                day.groups.push_back({kDailyTotalHour, 0, value, flag});
            } else if (value != 0 || !flag.trimmed().isEmpty()) {
                day.groups.push_back({*time / 100, *time % 100, value, flag});
            }
        }
        ImportedStation& s = stations.of(station, element);
        // The name comes from the station's first record that fills it.
        if (name >= 0 && s.name.isEmpty()) s.name = Cell(line, columns.at(name)).trimmed();
        s.days.push_back(day);
    }
    out.stations = stations.take();
    return std::nullopt;
}

// If both HPCP and QPCP columns exist, the loop keeps the later one.
std::optional<Message> ParseCdo(const QString& path, const QStringList& lines, int first, RecordImport& out) {
    if (lines.size() < first + 2)
        return Fault(path, first + 2, QStringLiteral("the line of dashes under the heading is missing"));
    const QList<Column> columns = ColumnsOf(lines.at(first), lines.at(first + 1));
    const int stationAt = IndexOf(columns, QStringLiteral("STATION")),
              dateAt = IndexOf(columns, QStringLiteral("DATE"));
    const int nameAt = IndexOf(columns, QStringLiteral("STATION_NAME"));
    const int measurementAt = IndexOf(columns, QStringLiteral("Measurement Flag"));
    const int qualityAt = IndexOf(columns, QStringLiteral("Quality Flag"));
    int valueAt = -1;
    QString element;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name == QLatin1String("HPCP") || columns.at(i).name == QLatin1String("QPCP")) {
            valueAt = i;
            element = columns.at(i).name;
        }
    }
    if (stationAt < 0 || dateAt < 0 || valueAt < 0)
        return Fault(path, first + 1, QStringLiteral("the heading has no STATION, DATE and HPCP (or QPCP) columns"));

    // Values by station and stamp, then days built from them.
    struct Value {
        QDate date;
        int hour, minute;
        double value;
        QString flag;
    };
    QMap<QString, QList<Value>> values;
    QStringList order;
    QMap<QString, QString> names;
    for (int n = first + 2; n < lines.size(); ++n) {
        const QString& line = lines.at(n);
        if (line.trimmed().isEmpty()) continue;
        // The text after the first colon is kept: "COOP:041234" gives "041234". Without a colon,
        // indexOf gives -1, so the whole text is kept.
        QString station = Cell(line, columns.at(stationAt)).trimmed();
        station = station.mid(station.indexOf(QLatin1Char(':')) + 1);
        bool numeric = false;
        station.toInt(&numeric);
        if (!numeric || station.size() > 6) return Fault(path, n + 1, QStringLiteral("STATION (a COOP number)"));
        // The station is padded to six digits and given division "00".
        station = station.rightJustified(6, QLatin1Char('0')) + QStringLiteral("00");
        // DATE must be exactly "yyyyMMdd HH:mm", 14 characters, with the hour at offset 9 and the
        // minute at 12.
        const QString stamp = Cell(line, columns.at(dateAt)).trimmed();
        QDate date = QDate::fromString(stamp.left(8), QStringLiteral("yyyyMMdd"));
        const auto hour = WholeNumber(stamp.mid(9, 2)), minute = WholeNumber(stamp.mid(12, 2));
        if (!date.isValid() || !hour || !minute || stamp.size() != 14)
            return Fault(path, n + 1, QStringLiteral("DATE (yyyyMMdd HH:mm)"));
        int h = *hour;
        // 00:00 becomes hour 24 of the previous day, as an hour-ending stamp: "20010316 00:00"
        // becomes 2001-03-15 24:00.
        if (h == 0 && *minute == 0) {
            date = date.addDays(-1);
            h = kMidnightHour;
        }
        const QString valueText = Cell(line, columns.at(valueAt)).trimmed();
        bool ok = false;
        double value = valueText.toDouble(&ok);
        if (!ok) return Fault(path, n + 1, element + QStringLiteral(" (a value)"));
        // A value with a decimal point is taken as inches and rounded to hundredths (0.15 gives
        // 15). A value without one is kept as it is.
        if (valueText.contains(QLatin1Char('.'))) {
            // Inches; the missing marker 999.99 is 99999 hundredths as well.
            value = std::round(value * kHundredthsPerInch);
        }
        // The flag is the first character of the measurement flag, then the first of the quality
        // flag, each a space when absent.
        QString flag = measurementAt >= 0 ? Cell(line, columns.at(measurementAt)).trimmed().left(1) : QString();
        flag = flag.leftJustified(1, QLatin1Char(' ')) +
               (qualityAt >= 0 ? Cell(line, columns.at(qualityAt)).trimmed().left(1) : QString())
                   .leftJustified(1, QLatin1Char(' '));
        // Stations keep the order in which their first value appears.
        if (!values.contains(station)) order << station;
        values[station].push_back({date, h, *minute, value, flag});
        if (nameAt >= 0 && !names.contains(station)) names[station] = Cell(line, columns.at(nameAt)).trimmed();
    }
    for (const QString& station : order) {
        ImportedStation s{station, names.value(station), element, {}};
        QList<Value> list = values.value(station);
        // Values are ordered by date, then by stamp, so each day's groups are contiguous and in
        // time order.
        std::stable_sort(list.begin(), list.end(), [](const Value& a, const Value& b) {
            if (a.date != b.date) return a.date < b.date;
            return a.hour * 60 + a.minute < b.hour * 60 + b.minute;
        });
        for (const Value& v : list) {
            // A new day starts whenever the date changes. Its heading is built from the record
            // type, station, element and the fixed units "HI".
            if (s.days.isEmpty() || s.days.back().date != v.date) {
                NdcDay day;
                day.heading = RecordTypeOf(element) + station + element + QStringLiteral("HI");
                day.date = v.date;
                s.days.push_back(day);
            }
            s.days.back().groups.push_back({v.hour, v.minute, v.value, v.flag});
        }
        // The daily total adds every non-missing value, so a day with only 99999 values gets a
        // total of 0. It is appended as hour 25 with a blank flag.
        for (NdcDay& day : s.days) {
            double total = 0;
            for (const NdcGroup& g : day.groups)
                if (!g.isMissing()) total += g.value;
            day.groups.push_back({kDailyTotalHour, 0, total, QStringLiteral("  ")});
        }
        out.stations.push_back(s);
    }
    return std::nullopt;
}

} // namespace

// Empty for a station without days.
QString ImportedStation::recordType() const { return days.isEmpty() ? QString() : days.front().heading.left(3); }

// Columns 6-9 of the first heading, the station number after the two-character state code.
QString ImportedStation::stationNumber() const { return days.isEmpty() ? QString() : days.front().heading.mid(5, 4); }

// Shows the station as "041234 05", then the name when known, then the count of days.
QString ImportedStation::description() const {
    QString text = station.left(6) + QLatin1Char(' ') + station.mid(6, 2);
    if (!name.isEmpty()) text += QLatin1Char(' ') + name;
    return text + QStringLiteral(" (%1 days)").arg(days.size());
}

// An index out of range gives an empty array. A fixed-column file with a single station and no
// skipped records is returned byte for byte. Otherwise the station's days are rewritten one per
// line with CR LF, in Latin-1.
QByteArray RecordImport::content(int index) const {
    if (index < 0 || index >= stations.size()) return {};
    if (layout == RecordLayout::FixedColumn && stations.size() == 1 && droppedRecords == 0) return source;
    QByteArray bytes;
    for (const NdcDay& day : stations.at(index).days)
        bytes += (NdcRecordFile::FormatLine(day) + QStringLiteral("\r\n")).toLatin1();
    return bytes;
}

// The read is capped at 256 MB. The reason text completes the sentence "it ...".
std::optional<Message> RecordImporter::Read(const QString& path, RecordImport& out) {
    QByteArray bytes;
    // A file as NOAA hands it out may hold a whole network's stations for decades.
    const FileLimit sourceLimit{256 * kBytesPerMegabyte, QStringLiteral("record file")};
    if (auto reason = ReadRegularFile(path, sourceLimit, bytes))
        return Message{kReadErrorTitle, QStringLiteral("Can't open %1: it %2").arg(path, *reason),
                       MessageIcon::Warning};
    return Parse(path, bytes, out);
}

// The output is reset first, so a failed parse leaves no stations from an earlier file. Leading
// blank lines are skipped before the heading is examined.
std::optional<Message> RecordImporter::Parse(const QString& path, const QByteArray& bytes, RecordImport& out) {
    out = RecordImport{};
    out.path = path;
    out.source = bytes;
    const QStringList lines = LinesOf(bytes);
    int first = 0;
    while (first < lines.size() && lines.at(first).trimmed().isEmpty()) ++first;
    if (first == lines.size())
        return Message{kReadErrorTitle, path + QStringLiteral(" is empty."), MessageIcon::Warning};
    const QString& heading = lines.at(first);
    std::optional<Message> failure;
    // COOPID is checked first; a space-delimited heading starting with it may also hold STATION
    // NAME. Any other first line falls to the fixed layout.
    if (heading.startsWith(QLatin1String("COOPID"))) {
        out.layout = RecordLayout::SpaceDelimited;
        failure = ParseSpaceDelimited(path, lines, first, out);
    } else if (heading.trimmed().startsWith(QLatin1String("STATION")) && heading.contains(QLatin1String("DATE"))) {
        out.layout = RecordLayout::CdoHourly;
        failure = ParseCdo(path, lines, first, out);
    } else {
        out.layout = RecordLayout::FixedColumn;
        failure = ParseFixed(path, lines, first, out);
    }
    if (failure) return failure;
    // A parse that finds only other elements fails here, with the skipped count when there was
    // any.
    if (out.stations.isEmpty())
        return Message{kReadErrorTitle,
                       path + QStringLiteral(" holds no precipitation records (elements HPCP or QPCP)") +
                           (out.droppedRecords
                                ? QStringLiteral("; %1 records of other elements were skipped.").arg(out.droppedRecords)
                                : QStringLiteral(".")),
                       MessageIcon::Warning};
    return std::nullopt;
}

// The names shown to the user for each layout.
QString RecordImporter::LayoutName(RecordLayout layout) {
    switch (layout) {
    case RecordLayout::FixedColumn:
        return QStringLiteral("NCDC fixed columns");
    case RecordLayout::SpaceDelimited:
        return QStringLiteral("TD-3240 space-delimited");
    case RecordLayout::CdoHourly:
        return QStringLiteral("CDO hourly text");
    }
    return {};
}

} // namespace tarnsize
