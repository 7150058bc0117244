#pragma once
// The design summary of a run: one table per model line (name, TSS removal and treated runoff
// volume in the format "###"), the recommended row marked, for the windows and the command line.
#include "core/project/Project.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarnsize {

struct DesignSummaryRow {
    QString name;               // model name, e.g. "BRX 14"
    QString removalText;        // TSS removal, %, format "###" (0 prints as "")
    QString runoffText;         // treated runoff volume, %, format "###"
    float removal = 0.0f;       // %, as the engine computed it
    float runoffTreated = 0.0f; // %
    bool recommended = false;
};

struct DesignSummaryTable {
    QStringList header;           // line code + " Model", "TSS Removal (%)", "Runoff Volume (%)"
    QList<DesignSummaryRow> rows; // model order, smallest first
    int recommended = -1;         // 1-based row of the recommended model, -1 when none qualifies

    // The recommended model's name, or "" when none qualifies.
    QString recommendedName() const;
};

// The main line: `ModelCount` rows of `ModelNames`, `ModelRemoval`, `RunoffTreated`, marked by
// `RecommendedModel`. `mainLineCode` heads the name column ("BRX" gives "BRX Model").
DesignSummaryTable MainLineSummary(const Project& project, const QString& mainLineCode);

// The oil line: 7 rows of `OilModelNames`, `OilModelRemoval`, `OilRunoffTreated`, marked by
// `RecommendedOilModel`, headed "QLT Model".
DesignSummaryTable OilLineSummary(const Project& project);

// The explanation above the design summary tables: with results, "Highlighted in the table below,
// is the recommended " + brand + "® System that meets ..." naming `brandName` twice; without
// results, the text that asks for a run.
QString DesignSummaryExplanation(bool resultsAvailable, const QString& brandName, int simulateStepNumber);

// The explanation after a run in which no model of the main line meets the objective (no row is
// highlighted): says so plainly, naming the TSS removal target of `project` (and its runoff volume
// objective, when one is set) and the brand.
QString NoModelMeetsExplanation(const Project& project);

// The titles of the cumulative runoff graph that a completed run renders (series 3 of "temp.tsf"):
// main title "Cumulative Volume of Runoff by Runoff Rate"; subtitle "For area:" + `TotalArea` +
// `AreaLabel` + ", imperviousness:" + `ImperviousFraction` x 100 + "%, rainfall station: " +
// `StationLocation`, numbers as their shortest text (2 ha, 80 %: "For area:2 (ha),
// imperviousness:80%, rainfall station: ...").
struct GraphTitles {
    QString mainTitle;
    QString subTitle;
};
GraphTitles CumulativeRunoffGraphTitles(const Project& project);

} // namespace tarnsize
