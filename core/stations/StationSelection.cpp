#include "core/stations/StationSelection.h"

#include "core/project/NumberFormat.h"
#include "core/project/Project.h"
#include "core/project/ProjectOperations.h"
#include "core/project/Units.h"
#include "core/stations/StationFiles.h"

#include <algorithm>

namespace tarnsize {
namespace {

const QString kWholeNumber = QStringLiteral("#####");
const QString kStationTitle = QStringLiteral("Rainfall station");

bool IsMetric(const QString& units) { return units != QLatin1String("US"); }

bool IsNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A field as the grid shows it: numbers "#####", texts unchanged, null as "".
QString StationCellText(const QVariant& v) {
    if (v.isNull()) return {};
    if (IsNumber(v)) return FormatPattern(v.toDouble(), kWholeNumber);
    return v.toString();
}

} // namespace

QString StationName(const QString& location, const QString& stateName, const QString& id) {
    const QString name = location.trimmed();
    if (!name.isEmpty()) return name;
    return (stateName.trimmed() + QLatin1Char(' ') + id.trimmed()).trimmed();
}

QStringList StationGridCells(const StationRecord& r, const QString& units) {
    QVariant elevation = r.ElevationFeet;
    if (IsMetric(units) && !elevation.isNull()) {
        bool ok = false;
        const double feet = elevation.toDouble(&ok);
        if (ok) elevation = feet * kMetresPerFoot;
    }
    // The years of record with one decimal (2.1: 25 months).
    const QString years = IsNumber(r.Years) ? QString::number(r.Years.toDouble(), 'f', 1) : StationCellText(r.Years);
    return {r.StateName,
            StationCellText(r.Id),
            r.Location,
            years,
            StationCellText(elevation),
            r.Coordinates,
            StationCellText(r.Timestep),
            r.StateCode,
            StationCellText(r.StartYear),
            StationCellText(r.EndYear)};
}

QString FillCode(const QList<StateEntry>& states, const QString& stationState, const QString& code) {
    for (const StateEntry& s : states) {
        if (s.name == stationState) return s.code;
    }
    return code;
}

StationSelectionOutcome SelectStation(Project& project, const QStringList& cells, const QList<StateEntry>& states,
                                      const StationCatalogue* catalogue) {
    StationSelectionOutcome outcome;
    if (cells.size() < kStationColumnCount) {
        outcome.error = Message{kStationTitle, QStringLiteral("The station row is incomplete."), MessageIcon::Warning};
        return outcome;
    }
    const QString state = cells.at(kColumnStateName);
    const QString id = cells.at(kColumnId);
    const QString location = StationName(cells.at(kColumnLocation), state, id);

    // Everything that can fail is worked out before the project changes.
    const std::optional<int> startYear = WholeNumber(cells.at(kColumnStartYear));
    const std::optional<int> endYear = WholeNumber(cells.at(kColumnEndYear));
    if (!startYear || !endYear) {
        outcome.error = Message{kStationTitle,
                                QStringLiteral("The station ") + id +
                                    QStringLiteral(" has no whole first and last year "
                                                   "of record (\"") +
                                    cells.at(kColumnStartYear) + QStringLiteral("\", \"") + cells.at(kColumnEndYear) +
                                    QStringLiteral("\")."),
                                MessageIcon::Warning};
        return outcome;
    }

    // A state/province found only in the catalogue's first row is missing from the state list; its
    // own code is used then rather than keeping the code of the station selected before.
    const bool stateListed =
        std::any_of(states.cbegin(), states.cend(), [&](const StateEntry& s) { return s.name == state; });
    const QString code = stateListed ? FillCode(states, state, project.StationCode) : cells.at(kColumnStateCode);

    QString stem = StationFiles::FileStem(code, id);
    if (project.Distributor == QLatin1String("Dostra") && catalogue) {
        const std::optional<StationRecord> row = catalogue->FindById(id);
        if (row && !row->FileName.isEmpty()) stem = row->FileName;
    }
    Message refusal;
    const std::optional<QString> recordPath = StationFiles::RecordFilePath(project.InstallFolder, stem, &refusal);
    const std::optional<QString> tablePath = StationFiles::DesignTableFilePath(project.InstallFolder, code, id);
    if (!recordPath || !tablePath) {
        if (!recordPath)
            outcome.error = refusal;
        else
            outcome.error =
                Message{kStationTitle,
                        QStringLiteral("The station's code and identifier \"") + StationFiles::FileStem(code, id) +
                            QStringLiteral("\" do not make a file name in the installation folder."),
                        MessageIcon::Warning};
        return outcome;
    }

    project.PeakIntensity = 0.0f; // the constant intensity option is turned off
    const bool changed = project.StationState.compare(state, Qt::CaseInsensitive) != 0 ||
                         project.StationLocation.compare(location, Qt::CaseInsensitive) != 0 ||
                         project.StationId.compare(id, Qt::CaseInsensitive) != 0;
    project.StationState = state;
    project.StationLocation = location;
    project.StationId = id;
    if (changed) {
        ClearResults(project);
        outcome.resultsCleared = true;
    }

    const QString elevationCell = cells.at(kColumnElevation);
    if (!IsMetric(project.Units)) {
        project.ElevationText = elevationCell;
    } else if (elevationCell.trimmed().isEmpty()) {
        project.ElevationText.clear();
    } else {
        // The grid shows whole metres; the project keeps feet, to three significant digits.
        const float feet = static_cast<float>(elevationCell.toDouble() / kMetresPerFoot);
        project.ElevationText = ShortestText(RoundSignificant(feet, 3));
    }
    project.Elevation = project.ElevationText.toFloat(); // 0 when empty

    const QString coordinates = cells.at(kColumnCoordinates);
    const qsizetype comma = coordinates.indexOf(QLatin1Char(','));
    if (comma < 0) {
        project.Latitude.clear();
        project.Longitude.clear();
    } else {
        project.Latitude = coordinates.left(comma).trimmed();
        project.Longitude = coordinates.mid(comma + 1).trimmed();
    }

    project.StartYear = *startYear;
    project.EndYear = *endYear;
    project.StationCode = code;
    project.RainfallFilePath = *recordPath;
    project.DesignTableFilePath = *tablePath;
    project.ReportFilePath = StationFiles::ReportFilePath(project.InstallFolder);
    project.StationKey = StationFiles::StationKey(code, id);
    project.RainfallFileName = StationFiles::RainfallFileName(code, id);
    return outcome;
}

StationSelectionOutcome SelectStationById(Project& project, const StationCatalogue& catalogue, const QString& id) {
    const std::optional<StationRecord> row = catalogue.FindById(id);
    if (!row) {
        StationSelectionOutcome outcome;
        if (catalogue.LastError()) { // a locked or damaged database, not a missing station
            outcome.error = catalogue.LastError();
            return outcome;
        }
        outcome.error = Message{kStationTitle,
                                QStringLiteral("No rainfall station with the identifier ") + id +
                                    QStringLiteral(" is in the catalogue."),
                                MessageIcon::Warning};
        return outcome;
    }
    return SelectStation(project, StationGridCells(*row, project.Units), catalogue.StateList(), &catalogue);
}

} // namespace tarnsize

namespace tarnsize {

void ForgetStation(Project& project) {
    project.PeakIntensity = 0.0f;
    for (QString* text :
         {&project.StationState, &project.StationLocation, &project.StationId, &project.ElevationText,
          &project.Latitude, &project.Longitude, &project.StationCode, &project.RainfallFilePath,
          &project.DesignTableFilePath, &project.ReportFilePath, &project.RainfallFileName, &project.StationKey})
        text->clear();
    project.Elevation = 0.0f;
    project.StartYear = 0;
    project.EndYear = 0;
    project.StationRow = -1;
}

} // namespace tarnsize
