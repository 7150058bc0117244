/*
 * Builds the design-summary tables, and the texts around them, from a project's stored run
 * results. MainLineSummary and OilLineSummary hand parallel arrays of names, TSS removals and
 * treated-runoff shares to BuildTable. BuildTable turns each index into a row, formats both
 * numbers with the "###" pattern and marks the recommended row. A recommended index outside
 * 1..count becomes -1, so no row is marked and recommendedName returns an empty string. The
 * explanation and title functions only compose strings from project fields.
 */
#include "core/run/DesignSummary.h"

#include "core/project/NumberFormat.h"
#include "core/project/Units.h"

namespace tarnsize {

namespace {

const QString kPercentPattern = QStringLiteral("###");
const QString kOilLineCode = QStringLiteral("QLT");

// Reads count entries from each pointer, so every array must hold at least count values.
DesignSummaryTable BuildTable(const QString& lineCode, int count, const QString* names, const float* removal,
                              const float* runoffTreated, int recommended) {
    DesignSummaryTable table;
    table.header = {lineCode + QStringLiteral(" Model"), QStringLiteral("TSS Removal (%)"),
                    QStringLiteral("Runoff Volume (%)")};
    // An index such as 0, or 8 when count is 7, becomes -1, so the check i + 1 ==
    // table.recommended below is false for every row.
    table.recommended = (recommended >= 1 && recommended <= count) ? recommended : -1;
    for (int i = 0; i < count; ++i) {
        DesignSummaryRow row;
        row.name = names[i];
        row.removal = removal[i];
        row.runoffTreated = runoffTreated[i];
        row.removalText = FormatPattern(removal[i], kPercentPattern);
        row.runoffText = FormatPattern(runoffTreated[i], kPercentPattern);
        row.recommended = i + 1 == table.recommended;
        table.rows.append(row);
    }
    return table;
}

} // namespace

QString DesignSummaryTable::recommendedName() const {
    // Checked against the row count too, so a table with fewer rows than its stored index yields
    // an empty name instead of reading past the list.
    return recommended >= 1 && recommended <= rows.size() ? rows[recommended - 1].name : QString();
}

QString DesignSummaryExplanation(bool resultsAvailable, const QString& brandName, int simulateStepNumber) {
    if (!resultsAvailable) {
        return QStringLiteral(
                   "Results are not available as the simulation has not been run. Please review the design "
                   "steps to ensure you have set up the model to your satisfaction, return to step %1 and click "
                   "on the Run Simulation button.")
            .arg(simulateStepNumber);
    }
    return QStringLiteral("Highlighted in the table below, is the recommended ") + brandName +
           QStringLiteral("\u00AE System that meets the treatment criteria identified.  In addition to the recommended "
                          "unit, the annual TSS removal of other ") +
           brandName + QStringLiteral("\u00AE Models are included for your information.");
}

QString NoModelMeetsExplanation(const Project& project) {
    // With a target of 80 and a runoff-volume objective of 90 this gives "80 % TSS removal with 90
    // % of the runoff volume treated". A zero or negative objective value leaves the clause out.
    QString objective = ShortestText(project.TargetTss) + QStringLiteral(" % TSS removal");
    if (project.OptionalObjectiveType == kObjectiveRunoffVolume && project.OptionalObjectiveValue > 0.0f)
        objective += QStringLiteral(" with ") + ShortestText(project.OptionalObjectiveValue) +
                     QStringLiteral(" % of the runoff volume treated");
    return QStringLiteral("No ") + project.BrandName +
           QStringLiteral("\u00AE System meets the treatment criteria identified (") + objective +
           QStringLiteral("): no model in the table below reaches them, so none is highlighted. The annual TSS "
                          "removal of every ") +
           project.BrandName + QStringLiteral("\u00AE Model is included for your information.");
}

GraphTitles CumulativeRunoffGraphTitles(const Project& project) {
    // ImperviousFraction is a fraction, so 0.8 prints as "80%".
    constexpr float kPercentPerFraction = 100.0f;
    return {QStringLiteral("Cumulative Volume of Runoff by Runoff Rate"),
            QStringLiteral("For area:") + ShortestText(project.TotalArea) + LabelsFor(project).AreaLabel +
                QStringLiteral(", imperviousness:") + ShortestText(project.ImperviousFraction * kPercentPerFraction) +
                QStringLiteral("%, rainfall station: ") + project.StationLocation};
}

DesignSummaryTable MainLineSummary(const Project& project, const QString& mainLineCode) {
    // A negative or too-large ModelCount is clamped to 0..kMaxMainModels before BuildTable reads
    // the arrays.
    const int count = std::clamp(project.ModelCount, 0, kMaxMainModels);
    return BuildTable(mainLineCode, count, project.ModelNames.data(), project.ModelRemoval.data(),
                      project.RunoffTreated.data(), project.RecommendedModel);
}

DesignSummaryTable OilLineSummary(const Project& project) {
    // The oil line always has kOilModelCount rows, whatever the project's model count.
    return BuildTable(kOilLineCode, kOilModelCount, project.OilModelNames.data(), project.OilModelRemoval.data(),
                      project.OilRunoffTreated.data(), project.RecommendedOilModel);
}

} // namespace tarnsize
