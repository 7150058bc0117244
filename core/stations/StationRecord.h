#pragma once
// One row of the station catalogue, the table "rainfall" of the installation database. Fields by
// position: 0 "entry", 1 "stateName", 2 "id", 3 "Location", 4 "NYRS", 5 "elev", 6 "coordinates",
// 7 "timestep", 8 "State", 9 "styr", 10 "endyr", then "filename" and "stateid".
#include <QString>
#include <QVariant>

namespace tarnsize {

struct StationRecord {
    qint64 Entry = 0;       // "entry": row number (table order)
    QString StateName;      // "stateName": state/province name as shown; "" is never listed
    QVariant Id;            // "id": station identifier (digits; a number when stored as one)
    QString Location;       // "Location": station name, upper case
    QVariant Years;         // "NYRS": years of record
    QVariant ElevationFeet; // "elev": station elevation, ft; null when unknown
    QString Coordinates;    // "coordinates": latitude, longitude text ("40°52'0\"N, 75°14'0\"W")
    QVariant Timestep;      // "timestep": minutes per record step (15 or 60)
    QString StateCode;      // "State": state/province code, the record file name's prefix
    QVariant StartYear;     // "styr": first year of the record
    QVariant EndYear;       // "endyr": last year of the record
    QString FileName;       // "filename": record file name without ".ndc" (used by "Dostra")
    QString StateId;        // "stateid": the identifier again, kept for the deletion dialog

    // "id" as text: a stored number without a decimal part prints as digits ("301"), a text as it is.
    QString IdText() const;
};

} // namespace tarnsize
