#pragma once
// What selecting a rainfall station sets in the project: the station fields, the elevation in feet,
// the coordinates, the years, the state/province code and the paths of the record, design-table and
// report files.
#include "core/common/Message.h"
#include "core/stations/StationCatalogue.h"
#include "core/stations/StationRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnsize {

struct Project;

// Column numbers of the station grid (cells 0..9 hold the table's fields at positions 1..10).
enum StationColumn {
    kColumnStateName = 0,
    kColumnId = 1,
    kColumnLocation = 2,
    kColumnYears = 3,
    kColumnElevation = 4, // ft in US units, m in metric units
    kColumnCoordinates = 5,
    kColumnTimestep = 6,
    kColumnStateCode = 7, // hidden
    kColumnStartYear = 8, // hidden
    kColumnEndYear = 9,   // hidden
    kStationColumnCount = 10
};

// The name a station goes by in the project, its titles and reports: its location, or, for a station
// whose catalogue row has no location, its state/province and identifier ("Colorado 1443").
QString StationName(const QString& location, const QString& stateName, const QString& id);

// The grid cells of a catalogue row: numbers formatted "#####" (whole numbers, halves away from zero,
// 0 and empty values print nothing), except the years of record, which show one decimal; texts
// unchanged; in metric units (`units` other than "US") the elevation shows 0.3048 x "elev" (whole
// metres).
QStringList StationGridCells(const StationRecord& record, const QString& units);

// FillCode: the code of `stationState` in the state list (exact, case-sensitive match of the name), or
// `code` unchanged when the name is not in the list.
QString FillCode(const QList<StateEntry>& states, const QString& stationState, const QString& code);

struct StationSelectionOutcome {
    bool resultsCleared = false;  // the state, location or identifier changed: ClearResults() ran
    std::optional<Message> error; // the selection could not complete; the project is unchanged
};

// Selecting the station shown in the grid `cells` (StationGridCells, in the project's units):
// the constant intensity is turned off; StationState, StationLocation (StationName of the row's
// location), StationId from the cells (the results are cleared when any of them changes, compared
// without regard to case); ElevationText in
// feet (metric: RoundSignificant(metres / 0.3048, 3), empty when the cell is) and Elevation its value;
// Latitude/Longitude the trimmed texts either side of the first ","; StartYear/EndYear; StationCode by
// FillCode from `states` (the row's own code when its state is not in the list); RainfallFilePath by the
// station-file rule, or for the distributor "Dostra" from the "filename" of the first catalogue row
// with that identifier (`catalogue` may be null outside "Dostra"); DesignTableFilePath, ReportFilePath,
// StationKey, RainfallFileName. Paths are in project.InstallFolder.
// Fails, changing nothing, when the years are not whole numbers or the file name would leave the
// Rainfall folder.
StationSelectionOutcome SelectStation(Project& project, const QStringList& cells, const QList<StateEntry>& states,
                                      const StationCatalogue* catalogue);

// The command line's selection: the first catalogue row with identifier `id`, shown in the project's
// units and selected as above. Fails when no row has that identifier.
StationSelectionOutcome SelectStationById(Project& project, const StationCatalogue& catalogue, const QString& id);

} // namespace tarnsize

namespace tarnsize {

// After the selected station was removed from the catalogue: the constant intensity is turned off, the
// station's texts and paths are emptied, Elevation, StartYear and EndYear become 0 and StationRow -1.
void ForgetStation(Project& project);

} // namespace tarnsize
