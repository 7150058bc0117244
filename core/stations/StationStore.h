#pragma once
// The writes of the station catalogue: a station added or edited together with its record file in the
// installation's Rainfall folder, and a station removed. Typed text reaches the database only as bound
// values of prepared statements.
//
// A save is all or nothing: the row is written inside a transaction, the record file is written to a
// temporary file beside its target and renamed over it, and the transaction is committed last; when
// any step fails the transaction is rolled back and the Rainfall folder is as before (a replaced file
// is put back), so a failed copy leaves no row and a failed insert leaves no new file.
#include "core/common/Message.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarnsize {

class InstallationDatabase;

// The fields the editor writes (by name) into a row of "rainfall".
struct StationFields {
    QString stateName;      // "stateName", as typed
    QString id;             // "id" (and "stateid")
    QString location;       // "Location", stored in upper case
    QVariant elevationFeet; // "elev", ft; null when not given
    QString coordinates;    // "coordinates"
    int timestep = 0;       // "timestep", minutes
    QString code;           // "State", stored in upper case
    int startYear = 0;      // "styr"
    int endYear = 0;        // "endyr"
    double years = 0;       // "NYRS": the period of record in years, one decimal (RecordCheck::years);
                            // 0: endYear - startYear + 1
    QString fileName;       // "filename": the record file's name without ".ndc"
};

class StationStore {
public:
    StationStore(InstallationDatabase& database, const QString& installFolder);

    // Adding, editing or deleting a station writes the installation: the installation folder (the
    // database's journal), Sizing.db and, when `rainfallFolderToo`, the Rainfall folder must be
    // writable. Fails, before anything is written, with a message naming what cannot be written.
    std::optional<Message> CheckWritable(bool rainfallFolderToo) const;

    // Appends a row (`entry` empty) or rewrites row `entry`; when `content` is given it becomes the
    // file `recordPath` (which must be in the Rainfall folder), replacing one that exists.
    std::optional<Message> Save(std::optional<qint64> entry, const StationFields& fields, const QString& recordPath,
                                const std::optional<QByteArray>& content);

    // Deletes row `entry`. Fails when the row is not there or the database refuses.
    std::optional<Message> Remove(qint64 entry);

private:
    InstallationDatabase& database_;
    QString installFolder_;
};

} // namespace tarnsize
