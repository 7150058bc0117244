#pragma once
// The station catalogue: the table "rainfall" of the installation database read for the station grid,
// its state/province filter, the selection and the command line's station list. Prepared statements
// only; nothing here writes the table.
#include "core/common/Message.h"
#include "core/stations/StationRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnsize {

class InstallationDatabase;

// One entry of the filter's parallel lists: a state/province name and its code.
struct StateEntry {
    QString name;
    QString code;
    bool operator==(const StateEntry&) const = default;
};

class StationCatalogue {
public:
    // The filter text that lists every station.
    static inline const QString kAllStates = QStringLiteral(" All");
    // The station grid holds 2200 rows, the header included.
    static constexpr int kMaxListedStations = 2199;

    // Reads through `database`, which must stay open while this object is used.
    explicit StationCatalogue(const InstallationDatabase& database);

    // Every row in table order. Fails with a message naming the database and SQLite's error.
    std::optional<Message> Load(QList<StationRecord>& rows) const;
    QList<StationRecord> All() const;

    // The rows the grid lists for `filter` (a state/province name, or " All"): those whose "stateName"
    // equals the filter (or any, for " All") and is not empty, sorted by state/province and then by
    // identifier (numerically where both are numbers), at most kMaxListedStations.
    QList<StationRecord> Listed(const QString& filter) const;

    // The parallel state lists: from the table's second row on (the first row is passed over), every
    // non-empty "stateName" not yet in the list, with its "State" code, in table order.
    QList<StateEntry> StateList() const;

    // The filter list's entries: " All" and the state list's names, sorted (" All" comes first).
    QStringList FilterEntries() const;

    // The first row whose "id" equals `id` (numbers compare by value: "0301" finds 301).
    std::optional<StationRecord> FindById(const QString& id) const;

    // The first row whose "stateName" equals `stateName` and whose "id" equals `id` (the current record
    // the station editor and the deletion dialog act on); nothing when none.
    std::optional<StationRecord> FindByStateAndId(const QString& stateName, const QString& id) const;

    // Why the last FindById or FindByStateAndId found nothing when the database itself failed (locked,
    // damaged): nothing after a search that ran and found no row.
    const std::optional<Message>& LastError() const { return lastError_; }

private:
    std::optional<StationRecord> FindFirst(const QString& where, const QVariantList& values) const;
    const InstallationDatabase& database_;
    mutable std::optional<Message> lastError_;
};

} // namespace tarnsize
