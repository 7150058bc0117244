#pragma once
// Station record files (".ndc"): NCDC fixed-column day records, one line per day:
//   columns 1-3 record type ("HPD" hourly, "15M" fifteen-minute), 4-11 station (state code 2, station
//   number 4, division 2), 12-15 element, 16-17 units, 18-21 year, 22-23 month, 24-27 day, 28-30 the
//   number of value groups; then groups of 12 columns: hour 2, minute 2 (hour-ending stamps, "2500" the
//   daily total), value 6 (hundredths of an inch; 99999 marks a missing or accumulated period), flag 2.
// Lines end in CR LF. This reads and writes whole files for the installation's converter and checks.
#include "core/common/Message.h"
#include "core/common/RegularFile.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarnsize {

inline constexpr double kHundredthsPerInch = 100.0; // record values are hundredths of an inch

// A station record is read only from a regular file of at most 64 MB: a century of fifteen-minute values,
// every quarter hour wet, is about 45 MB.
inline const FileLimit kRecordFileLimit{64 * kBytesPerMegabyte, QStringLiteral("rainfall record")};

struct NdcGroup {
    int hour = 0;     // 0-24 (hour-ending stamp), 25 for the daily total
    int minute = 0;   // 0, 15, 30 or 45
    double value = 0; // hundredths of an inch; 99999 marks missing or accumulated
    QString flag;     // 2 characters ("a " opens an accumulation, "A " closes it with its total)

    static constexpr double kMissing = 99999;
    bool isDailyTotal() const { return hour == 25; }
    bool isMissing() const { return value == kMissing; }
    int stampMinutes() const { return hour * 60 + minute; } // minutes after midnight at the stamp
};

struct NdcDay {
    QString heading; // columns 1-17: record type, station, element, units
    QDate date;
    QList<NdcGroup> groups;
};

class NdcRecordFile {
public:
    // Reads every record of `path`. A record that does not fit the layout fails with a message naming
    // the file, the line and the field.
    static std::optional<Message> Read(const QString& path, QList<NdcDay>& days);
    // One record; `error` (when given) receives the field at fault.
    static std::optional<NdcDay> ParseLine(const QString& line, QString* error = nullptr);
    // One record in the fixed layout (without line end); the count is the number of groups.
    static QString FormatLine(const NdcDay& day);
    // Writes the records, each line ending in CR LF, replacing `path` once the whole file is written.
    static std::optional<Message> Write(const QString& path, const QList<NdcDay>& days);

    // The years in columns 18-21 of the first and the last record of `path`, as the station editor
    // reads them; nothing when the file cannot be read or the years are not numbers.
    struct YearRange {
        int first = 0;
        int last = 0;
    };
    static std::optional<YearRange> Years(const QString& path);

    // An accumulated period: opened by a missing value flagged "a", closed by the total flagged "A".
    struct Accumulation {
        QDate startDate;
        int startStamp = 0; // minutes after midnight (hour-ending stamp) of the first step
        QDate endDate;
        int endStamp = 0;    // of the last step (the one that carried the total)
        int steps = 0;       // steps of `stepMinutes` in the period, both ends included
        double total = 0;    // hundredths of an inch
        bool spread = false; // false: left as it was (no closing total, or a value inside the period)
        QString note;        // why it was left
    };
    // Spreads every accumulated total evenly over its period's steps of `stepMinutes` (60 for "HPD", 15
    // for "15M") as whole hundredths that add up to the total exactly (step i of n gets
    // floor((i+1)T/n) - floor(iT/n)); steps that get 0 are not listed, days of the period that the file
    // lacks are added, and the daily totals of the days touched are recomputed (their flag cleared
    // unless a missing value remains in the day). Returns every period found, spread or not.
    static QList<Accumulation> SpreadAccumulations(QList<NdcDay>& days, int stepMinutes);
};

} // namespace tarnsize
