#include "core/stations/StationStore.h"

#include "core/common/SaveWholeFile.h"
#include "core/stations/InstallationDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace tarnsize {

namespace {

const QString kSaveTitle = QStringLiteral("Error saving rainfall station");
const QString kWritableTitle = QStringLiteral("Installation not writable");

Message SaveFailure(const QString& what) {
    return Message{kSaveTitle, what + QStringLiteral(" The station catalogue and the Rainfall folder are unchanged."),
                   MessageIcon::Critical};
}

// Writes `bytes` over `path` through a temporary file beside it (a disk that fills part-way fails it).
bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error) {
    const std::optional<QString> reason = SaveWholeFile(path, bytes);
    if (reason && error) *error = *reason;
    return !reason;
}

} // namespace

StationStore::StationStore(InstallationDatabase& database, const QString& installFolder)
    : database_(database), installFolder_(installFolder) {}

std::optional<Message> StationStore::CheckWritable(bool rainfallFolderToo) const {
    const QString rainfall = installFolder_ + QStringLiteral("/Rainfall");
    QString blocked;
    if (!QFileInfo(installFolder_).isWritable())
        blocked = QStringLiteral("the folder ") + installFolder_;
    else if (!QFileInfo(database_.path()).isWritable())
        blocked = QStringLiteral("the database ") + database_.path();
    else if (rainfallFolderToo && !(QFileInfo(rainfall).isDir() && QFileInfo(rainfall).isWritable()))
        blocked = QStringLiteral("the folder ") + rainfall;
    if (blocked.isEmpty()) return std::nullopt;
    return Message{kWritableTitle,
                   QStringLiteral("Adding, changing or deleting a rainfall station changes the installation in ") +
                       installFolder_ + QStringLiteral(", which must be writable; ") + blocked +
                       QStringLiteral(" cannot be written. Nothing was changed."),
                   MessageIcon::Critical};
}

std::optional<Message> StationStore::Save(std::optional<qint64> entry, const StationFields& f,
                                          const QString& recordPath, const std::optional<QByteArray>& content) {
    QSqlDatabase db = database_.connection();
    if (!db.transaction())
        return SaveFailure(QStringLiteral("The database could not start the change: ") + db.lastError().text() +
                           QLatin1Char('.'));

    QSqlQuery q(db);
    const QString columns = QStringLiteral(
        "stateName, id, Location, NYRS, elev, coordinates, timestep, State, styr, endyr, filename, stateid");
    const bool prepared =
        entry ? q.prepare(QStringLiteral("UPDATE rainfall SET stateName = ?, id = ?, Location = ?, NYRS = ?, "
                                         "elev = ?, coordinates = ?, timestep = ?, State = ?, styr = ?, "
                                         "endyr = ?, filename = ?, stateid = ? WHERE entry = ?"))
              : q.prepare(QStringLiteral("INSERT INTO rainfall (") + columns +
                          QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (prepared) {
        for (const QVariant& v :
             QVariantList{f.stateName, f.id, f.location.toUpper(),
                          f.years > 0 ? QVariant(f.years) : QVariant(f.endYear - f.startYear + 1), f.elevationFeet,
                          f.coordinates, f.timestep, f.code.toUpper(), f.startYear, f.endYear, f.fileName, f.id})
            q.addBindValue(v);
        if (entry) q.addBindValue(*entry);
    }
    if (!prepared || !q.exec() || (entry && q.numRowsAffected() != 1)) {
        const QString error = q.lastError().text();
        db.rollback();
        return SaveFailure(QStringLiteral("The station could not be written to ") + database_.path() +
                           (error.trimmed().isEmpty() ? QStringLiteral(" (the row is not there).")
                                                      : QStringLiteral(": ") + error + QLatin1Char('.')));
    }

    std::optional<QByteArray> previous; // the file replaced, to put back when the commit fails
    if (content) {
        QFile old(recordPath);
        if (old.exists()) {
            if (!old.open(QIODevice::ReadOnly)) {
                db.rollback();
                return SaveFailure(QStringLiteral("The existing file ") + recordPath +
                                   QStringLiteral(" could not be read: ") + old.errorString() + QLatin1Char('.'));
            }
            previous = old.readAll();
        }
        QString error;
        if (!WriteWhole(recordPath, *content, &error)) {
            db.rollback();
            return SaveFailure(QStringLiteral("The record file could not be copied to ") + recordPath +
                               QStringLiteral(": ") + error + QLatin1Char('.'));
        }
    }
    if (!db.commit()) {
        const QString error = db.lastError().text();
        db.rollback();
        if (content) {
            if (previous)
                WriteWhole(recordPath, *previous, nullptr);
            else
                QFile::remove(recordPath);
        }
        return SaveFailure(QStringLiteral("The database could not keep the change: ") + error + QLatin1Char('.'));
    }
    return std::nullopt;
}

std::optional<Message> StationStore::Remove(qint64 entry) {
    QSqlQuery q(database_.connection());
    if (!q.prepare(QStringLiteral("DELETE FROM rainfall WHERE entry = ?"))) {
        return Message{QStringLiteral("Error removing rainfall station"), q.lastError().text(), MessageIcon::Critical};
    }
    q.addBindValue(entry);
    if (!q.exec() || q.numRowsAffected() != 1) {
        return Message{QStringLiteral("Error removing rainfall station"),
                       QStringLiteral("The station could not be deleted from ") + database_.path() +
                           QStringLiteral(": ") +
                           (q.lastError().text().trimmed().isEmpty() ? QStringLiteral("the row is not there.")
                                                                     : q.lastError().text()),
                       MessageIcon::Critical};
    }
    return std::nullopt;
}

} // namespace tarnsize
