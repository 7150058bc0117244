#pragma once
// Reads a precipitation record file as NOAA hands it out and turns it into the fixed-column day records
// the installation stores (NdcRecordFile). Three layouts are recognised by their first line:
//   - fixed columns (TD-3240 "HPD" hourly, TD-3260 "15M" fifteen-minute), one day per line, possibly
//     several stations in one file (the monthly files of a whole network);
//   - the space-delimited TD-3240 layout: a heading line "COOPID ..." (with or without a
//     "STATION NAME" column) and a line of dashes that marks each column, then one day per line with all
//     24 hours and the daily total ("TIME HOUR01 F F ... TIME TOTAL F F");
//   - the CDO hourly text layout: a heading line "STATION DATE HPCP Measurement Flag Quality Flag" and a
//     line of dashes, then one line per hour ("COOP:134101 20130110 22:00 10"), values in hundredths of
//     an inch, or in inches when written with a decimal point; a stamp "00:00" is the hour ending at
//     midnight, hour 24 of the day before.
// Only precipitation elements (HPCP, QPCP) are rainfall: records of other elements (QGAG, the gauge's
// readings) are dropped and counted. Converted days keep, as real fixed-column files do, only the hours
// with a value or a flag, followed by the daily total (hour 25).
#include "core/common/Message.h"
#include "core/stations/NdcRecordFile.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarnsize {

enum class RecordLayout { FixedColumn, SpaceDelimited, CdoHourly };

// One station's days as read from the file.
struct ImportedStation {
    QString station;    // 8 characters: coop number (state code 2 + station number 4) and division 2
    QString name;       // the station's name where the file gives one, else ""
    QString element;    // "HPCP" or "QPCP"
    QList<NdcDay> days; // in date order, in the fixed-column layout

    // "HPD" or "15M": the record type of the first day (columns 1-3).
    QString recordType() const;
    // Columns 6-9 of the first record: the station number the editor takes as the identifier.
    QString stationNumber() const;
    // "310301 01 ASHEVILLE (261 days)": how a choice between stations names it.
    QString description() const;
};

struct RecordImport {
    QString path;
    RecordLayout layout = RecordLayout::FixedColumn;
    QList<ImportedStation> stations; // in the order of their first record in the file
    int droppedRecords = 0;          // records of other elements than precipitation (QGAG)

    // The fixed-column file of station `index`: the source's bytes when the file is already a
    // fixed-column record of that one station with nothing dropped, else the converted days, one line
    // each, ending in CR LF.
    QByteArray content(int index) const;
    QByteArray source; // the file's bytes as read
};

class RecordImporter {
public:
    // Reads `path`. Fails with a message naming the file, the line and the field at fault, or saying
    // that the file holds no precipitation record.
    static std::optional<Message> Read(const QString& path, RecordImport& out);
    // The same from bytes already read (`path` only names them in messages).
    static std::optional<Message> Parse(const QString& path, const QByteArray& bytes, RecordImport& out);

    static QString LayoutName(RecordLayout layout);
};

} // namespace tarnsize
