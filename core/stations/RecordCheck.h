#pragma once
// What a station's record holds, so that an engineer sees a bad record before designing on it: the
// period, the years, the wet days, the total depth of each year, the missing, accumulated and deleted
// periods (values 99999 with their flags) and the gaps of whole months without a record.
//
// The period of record counts the months from the first record's month to the last record's (25
// months are 2.1 years); the months without a record are counted over the calendar years the record
// names (January of its first year to December of its last), which are the years a station's
// simulation runs over.
//
// Flags of the NCDC records (first flag character): "[" opens a missing period and "]" closes it, "a"
// opens an accumulated period and "A" closes it with the period's total, "{" opens a deleted period and
// "}" closes it. A 99999 outside these pairs is a missing value of its own. Totals count every value
// but 99999 and the daily totals (hour 25), in hundredths of an inch.
#include "core/stations/NdcRecordFile.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

namespace tarnsize {

struct RecordPeriod {
    enum class Kind { Missing, Accumulated, Deleted };
    Kind kind = Kind::Missing;
    QDate startDate;
    int startStamp = 0; // minutes after midnight (hour-ending stamp) of the opening value
    QDate endDate;      // invalid when the period is never closed
    int endStamp = 0;
    double total = 0; // accumulated: the closing total, hundredths of an inch
    bool closed = false;
};

struct RecordCheck {
    QString recordType; // "HPD" or "15M" (of the first record)
    QString station;    // columns 4-11 of the first record
    QDate firstDate, lastDate;
    int firstYear = 0, lastYear = 0;
    int days = 0;                 // records (days) in the file
    int wetDays = 0;              // days with a value above 0
    int missingValues = 0;        // values 99999
    int droppedRecords = 0;       // records of other elements than precipitation (set by the caller)
    QMap<int, double> yearTotals; // year -> total depth, hundredths of an inch
    QMap<int, int> yearWetDays;   // year -> wet days
    QList<RecordPeriod> periods;  // missing, accumulated and deleted periods in time order
    QList<QDate> missingMonths;   // first day of each month of the record's calendar years with no record

    // A record shorter than this is warned about: too few years to stand for a site's rainfall.
    static constexpr double kShortRecordYears = 10.0; // years

    // Months from the first record's month to the last record's, both counted; 0 without records.
    int months() const;
    // The period of record in years, to one decimal (months / 12).
    double years() const;
    // The period as the check and the station list show it: one decimal ("2.1").
    QString yearsText() const;
    int count(RecordPeriod::Kind kind) const;

    // The report the station editor and `stations check` show, one line per fact, depths in inches
    // (millimetres when `metric`: the station editor of a metric project).
    QString text(bool metric = false) const;
    QJsonObject json() const;
};

// Checks the days of one station (in date order).
RecordCheck CheckRecord(const QList<NdcDay>& days);

} // namespace tarnsize
