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
#include <vector>

namespace tarnsize {

struct ScenarioDefinition {
    QString name;          // as printed and in JSON ("baseline", "rain +10 %", ...)
    double rainfallFactor; // - , every record value is multiplied by it (1 = the record as it is)
    bool finerParticles;   // the next finer distribution of the region's library replaces the project's
    double loadingFactor;  // - , the parameter of the project's loading method is multiplied by it
    QString meaning;       // one sentence: what the scenario stands for (ScenarioMeaning fills it in)
};

// The scenarios run by "Check robustness" and `size --scenarios`, in the order shown.
const QList<ScenarioDefinition>& ScenarioTable();

// What `scenario` stands for in `project`: its sentence, with the loading parameter it raises named for
// the project's loading method ("The power wash-off factor 25 % higher: a dirtier catchment.").
QString ScenarioMeaning(const ScenarioDefinition& scenario, const Project& project);

// How a particle class settles, for comparing distributions: Stokes' law gives its velocity as
// g (SG - 1) d^2 / (18 nu), of which only (SG - 1) d^2 (um2) differs from class to class, each with its
// own specific gravity SG.
double StokesSettlingFactor(double diameterUm, double specificGravity);

// A distribution as settling sees it: the Stokes factor of each class and its share of the mass (the
// shares add up to 1; classes without size or share left out).
struct SettlingClass {
    double stokesFactor; // um2, (SG - 1) d^2
    double massShare;    // -
};
using SettlingDistribution = std::vector<SettlingClass>;
// The distribution rows 0 .. PsdCount-1 of `project` (its road-sand rows are not part of it).
SettlingDistribution ProjectSettling(const Project& project);

// True when `a` settles worse than `b` in every separator: at every settling velocity at least as much
// of a's mass settles slower than it as of b's (a class of less than kSettlingShareTolerance of the mass
// decides nothing), and somewhere more. A mean alone does not order removal: City of Toronto has a
// larger geometric mean diameter than OK-110, yet its fines settle worse, and Fine (organics, silts and
// sand) a smaller one than PSU, F-110 and #17 Silica, yet its organics of specific gravity 1.3 settle
// worse still.
bool SettlesWorse(const SettlingDistribution& a, const SettlingDistribution& b);
constexpr double kSettlingShareTolerance = 0.01; // share of the mass

// Mass-weighted mean Stokes factor (um2) of a distribution: among the distributions that settle worse
// than the project's, the next is the one with the highest.
double MeanStokesFactor(const SettlingDistribution& distribution);

// The particle size distribution of the project's list (region and distributor) that settles next
// worse than the project's own particles: of the entries that settle worse (SettlesWorse), the one with
// the highest mass-weighted mean Stokes factor. Nothing when no entry of the list settles worse.
struct FinerDistribution {
    int code = 0;
    QString name;
};
std::optional<FinerDistribution> NextFinerDistribution(const Project& project);

// Writes a copy of the station record `recordPath` to `scaledPath` with every recorded value
// multiplied by `factor` and rounded to whole hundredths of an inch, as the record stores them;
// missing values stay missing and each day's total is the sum of its scaled values. The message
// names the file and line when the record cannot be read or the copy cannot be written.
std::optional<Message> WriteScaledRecord(const QString& recordPath, const QString& scaledPath, double factor);

// Applies `scenario` to `project` (a copy of the project being sized). `workFolder` receives the
// scaled record of a rainfall scenario. Only what the scenario names changes: the finer particles
// replace the distribution's rows and keep the project's road-sand rows after them (and its sand load).
// `note` receives what the scenario used ("Fine (organics, silts and sand)") or why it does not apply
// ("no distribution of the list settles worse than the project's"). Returns false with `note` set when
// the scenario does not apply to this project; a message when it applies but failed.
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
