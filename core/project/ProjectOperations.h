#pragma once
// Operations on the project record: the default commands, clearing results, the
// engine's parameter arrays and the rules of the area, imperviousness and width boxes.
#include "core/project/Project.h"

#include <QDate>
#include <QString>

namespace tarnsize {

// "Reset to default values" of the site step: site defaults in the current units ("Dostra" gets
// 4.05 mm/day evaporation), then `Width` recomputed from `TotalArea` when it is above 0.
void ResetSiteDefaults(Project& project);

// "Default" of the loading step: the ten loading constants; method and months unchanged.
void ResetLoadingDefaults(Project& project);

// Invalidates the last run: results and recommendations emptied, `ResultsAvailable` false, the run's
// working files deleted (errors ignored). Does nothing while `SuspendResultClearing` is set.
void ClearResults(Project& project);
// The result fields alone (removals, treated volumes, recommendations, `ResultsAvailable`) emptied,
// whatever `SuspendResultClearing` says, the working files left alone: what a run does before it
// calls the engine and after a run that did not complete.
void ForgetResults(Project& project);

// The Units list changed to `units`: when it differs from `Units`, the record is converted (ApplyUnits)
// and the results are cleared. Returns whether anything changed.
bool ChangeUnits(Project& project, const QString& units);

// Deletes the working files of a run in `installFolder` ("temp.*", "temp*.jpg", "temp*.pdf",
// "temp0*.doc") and in its "Rainfall" folder ("temp.*", "rain.tsf"). Errors are ignored; an empty
// folder name deletes nothing.
void DeleteRunWorkingFiles(const QString& installFolder);

// The engine's three parameter arrays, in the engine's order (see EngineParameters).
EngineParameters FillEngineParameters(const Project& project);

// Width of the catchment, m or ft: 2 x sqrt(area in m2 or ft2) (TotalArea in ha x 10000 m2/ha, or ac x
// 43560 ft2/ac). Sets `Width` when `TotalArea` > 0, otherwise leaves it.
void RecomputeWidth(Project& project);

// The area box changed to `text`: `TotalArea` takes its numeric value (blank or non-numeric gives 0);
// `ImperviousArea` follows when `ImperviousFraction` > 0 (else both are 0); `Width` is recomputed when
// the area is above 0 and changed.
void EditArea(Project& project, const QString& text);

// What the boxes show after an imperviousness edit.
struct ImperviousnessEdit {
    QString boxText;           // the imperviousness box text ("100" replaces a value above 100)
    bool clearAreaBox = false; // true when `TotalArea` is 0: the area box is emptied
};

// The imperviousness box changed to `text`: a value above 100 becomes 100; `ImperviousFraction` = value
// / 100 (blank or non-numeric gives 0), `Imperviousness` = fraction x 100; `ImperviousArea` = fraction x
// `TotalArea` when the area is above 0, else 0.
ImperviousnessEdit EditImperviousness(Project& project, const QString& text);

// Today's date in the system's short date form (the default `ProjectDate`).
QString ShortDateText(const QDate& date);

} // namespace tarnsize
