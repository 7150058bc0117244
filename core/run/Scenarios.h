#pragma once
// Scenarios of one project: the same site sized again under a wetter climate, finer particles and a
// heavier loading, every other input unchanged, to show how robust the recommendation is. The list
// and its factors are one table (`ScenarioTable`); each entry says what it changes and why.
#include "core/common/Message.h"
#include "core/project/Project.h"
#include "core/run/DesignSummary.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarnsize {

struct ScenarioDefinition {
    QString name;               // as printed and in JSON ("baseline", "rain +10 %", ...)
    double rainfallFactor;      // - , every record value is multiplied by it (1 = the record as it is)
    bool finerParticles;        // the next finer distribution of the region's library replaces the project's
    double loadingFactor;       // - , the TSS loading's target EMC (or build-up) is multiplied by it
    QString meaning;            // one sentence: what the scenario stands for
};

// The scenarios run by "Check robustness" and `size --scenarios`, in the order shown.
const QList<ScenarioDefinition>& ScenarioTable();

// The particle size distribution of the project's list (region and distributor) that is next finer
// than the project's own particles: the entry with the largest mass-weighted geometric mean diameter
// below the project's. Nothing when the list has no finer one.
struct FinerDistribution {
    int code = 0;
    QString name;
};
std::optional<FinerDistribution> NextFinerDistribution(const Project& project);

// Mass-weighted geometric mean diameter (um) of the project's distribution rows 0 .. PsdCount-1:
// exp(sum(p_i ln d_i) / sum(p_i)) over the rows with a positive size and share; 0 when there are none.
double GeometricMeanDiameter(const Project& project);

// Writes a copy of the station record `recordPath` to `scaledPath` with every recorded value
// multiplied by `factor` and rounded to whole hundredths of an inch, as the record stores them;
// missing values stay missing and each day's total is the sum of its scaled values. The message
// names the file and line when the record cannot be read or the copy cannot be written.
std::optional<Message> WriteScaledRecord(const QString& recordPath, const QString& scaledPath, double factor);

// Applies `scenario` to `project` (a copy of the project being sized). `workFolder` receives the
// scaled record of a rainfall scenario. `note` receives what the scenario used ("Fine (organics, silts
// and sand)") or why it does not apply ("no finer distribution in the list"). Returns false with
// `note` set when the scenario does not apply to this project; a message when it applies but failed.
struct ScenarioPreparation {
    bool applies = true;
    QString note;
    std::optional<Message> failure;
};
ScenarioPreparation PrepareScenario(Project& project, const ScenarioDefinition& scenario, const QString& workFolder);

// The smallest model (1-based) that meets the objective in every scenario's table by the rule of the
// recommendation, -1 when none does. Tables of scenarios that did not apply are not passed.
int RobustRecommendation(const QList<const DesignSummaryTable*>& tables, const Project& project);

} // namespace tarnsize
