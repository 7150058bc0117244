#include "core/stations/StationCatalogue.h"

#include "core/stations/InstallationDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace tarnsize {
namespace {

const QString kSelectAll = QStringLiteral(
    "SELECT entry, stateName, id, Location, NYRS, elev, coordinates, timestep, State, styr, endyr, filename, "
    "stateid FROM rainfall");

QString TextOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

StationRecord RecordOf(const QSqlQuery& q) {
    StationRecord r;
    r.Entry = q.value(0).toLongLong();
    r.StateName = TextOf(q.value(1));
    r.Id = q.value(2);
    r.Location = TextOf(q.value(3));
    r.Years = q.value(4);
    r.ElevationFeet = q.value(5);
    r.Coordinates = TextOf(q.value(6));
    r.Timestep = q.value(7);
    r.StateCode = TextOf(q.value(8));
    r.StartYear = q.value(9);
    r.EndYear = q.value(10);
    r.FileName = TextOf(q.value(11));
    r.StateId = TextOf(q.value(12));
    return r;
}

// Identifiers compare as numbers when both are numbers, else as texts.
bool IdLess(const StationRecord& a, const StationRecord& b) {
    bool aNumber = false, bNumber = false;
    const double x = a.IdText().toDouble(&aNumber);
    const double y = b.IdText().toDouble(&bNumber);
    if (aNumber && bNumber) return x < y;
    return a.IdText() < b.IdText();
}

} // namespace

StationCatalogue::StationCatalogue(const InstallationDatabase& database) : database_(database) {}

std::optional<Message> StationCatalogue::Load(QList<StationRecord>& rows) const {
    rows.clear();
    QSqlQuery q(database_.connection());
    if (!q.prepare(kSelectAll + QStringLiteral(" ORDER BY entry")) || !q.exec())
        return Message{QStringLiteral("Installation database"),
                       InstallationDatabase::ProblemText(q.lastError(), database_.path()), MessageIcon::Critical};
    while (q.next()) rows.push_back(RecordOf(q));
    return std::nullopt;
}

QList<StationRecord> StationCatalogue::All() const {
    QList<StationRecord> rows;
    Load(rows);
    return rows;
}

QList<StationRecord> StationCatalogue::Listed(const QString& filter) const {
    QList<StationRecord> listed;
    for (const StationRecord& r : All()) {
        if (r.StateName.isEmpty()) continue;
        if (filter == kAllStates || r.StateName == filter) listed.push_back(r);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const StationRecord& a, const StationRecord& b) {
        if (a.StateName != b.StateName) return a.StateName < b.StateName;
        return IdLess(a, b);
    });
    if (listed.size() > kMaxListedStations) listed.resize(kMaxListedStations);
    return listed;
}

QList<StateEntry> StationCatalogue::StateList() const {
    QList<StateEntry> states;
    const QList<StationRecord> rows = All();
    for (qsizetype i = 1; i < rows.size(); ++i) { // the first row is passed over
        const StationRecord& r = rows.at(i);
        if (r.StateName.isEmpty()) continue;
        const bool known =
            std::any_of(states.cbegin(), states.cend(), [&](const StateEntry& s) { return s.name == r.StateName; });
        if (!known) states.push_back({r.StateName, r.StateCode});
    }
    return states;
}

QStringList StationCatalogue::FilterEntries() const {
    QStringList entries{kAllStates};
    for (const StateEntry& s : StateList()) entries << s.name;
    entries.sort();
    return entries;
}

std::optional<StationRecord> StationCatalogue::FindFirst(const QString& where, const QVariantList& values) const {
    lastError_.reset();
    QSqlQuery q(database_.connection());
    const bool prepared =
        q.prepare(kSelectAll + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY entry LIMIT 1"));
    if (prepared)
        for (const QVariant& v : values) q.addBindValue(v);
    if (!prepared || !q.exec() || (!q.next() && q.lastError().isValid())) {
        if (q.lastError().isValid())
            lastError_ = Message{QStringLiteral("Installation database"),
                                 InstallationDatabase::ProblemText(q.lastError(), database_.path()),
                                 MessageIcon::Critical};
        return std::nullopt;
    }
    if (!q.isValid()) return std::nullopt;
    return RecordOf(q);
}

std::optional<StationRecord> StationCatalogue::FindById(const QString& id) const {
    return FindFirst(QStringLiteral("id = ?"), {id.trimmed()});
}

std::optional<StationRecord> StationCatalogue::FindByStateAndId(const QString& stateName, const QString& id) const {
    return FindFirst(QStringLiteral("stateName = ? AND id = ?"), {stateName, id.trimmed()});
}

} // namespace tarnsize
