/*
 * Defines the robustness scenarios and builds each one's project. PrepareScenario works in order
 * on a copy the caller owns: it scales the rainfall record into the scenario's folder, swaps in a
 * worse-settling particle size distribution, then raises the loading parameter. Settling is
 * compared through Stokes factors, (specific gravity - 1) times diameter squared, with mass shares
 * normalised to 1; NextFinerDistribution uses this to choose a list entry. RobustRecommendation
 * intersects the models that qualify in each scenario's table.
 */
#include "core/run/Scenarios.h"

#include "core/psd/PsdLibrary.h"
#include "core/run/Recommendation.h"
#include "core/stations/NdcRecordFile.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnsize {

namespace {

// The usual design allowances for a wetter climate: storm depths 10 % and 20 % higher.
constexpr double kRainfallAllowanceModerate = 1.10; // -
constexpr double kRainfallAllowanceHigh = 1.20;     // -
// A heavier wash-off of solids than assumed: the loading's target concentration 25 % higher.
constexpr double kHeavierLoadingFactor = 1.25; // -

// The scaled record of a rainfall scenario, in that scenario's own folder.
const QString kScaledRecordName = QStringLiteral("scaled.ndc");

// Rows whose diameter or percent is not above 0 are dropped, NaN included through the negated
// test; the rest are scaled so their shares sum to 1. Example: percents 60 and 20 become 0.75 and
// 0.25. With no usable row the result is empty.
SettlingDistribution EntrySettling(const PsdEntry& entry) {
    SettlingDistribution classes;
    double mass = 0.0;
    for (const PsdRow& row : entry.rows) {
        if (!(row.diameter > 0.0f) || !(row.percent > 0.0f)) continue;
        classes.push_back({StokesSettlingFactor(row.diameter, row.specificGravity), row.percent});
        mass += row.percent;
    }
    for (SettlingClass& c : classes) c.massShare /= mass;
    return classes;
}

// Share of the mass of `distribution` whose Stokes factor is at most `factor`.
double ShareSettlingSlower(const SettlingDistribution& distribution, double factor) {
    double share = 0.0;
    for (const SettlingClass& c : distribution)
        if (c.stokesFactor <= factor) share += c.massShare;
    return share;
}

// The loading parameter that RaiseLoading raises for the project's method, as the legend names it.
QString RaisedLoadingParameter(int loadingMethod) {
    // The cases follow RaiseLoading's, so the legend names exactly the parameter it raises.
    switch (loadingMethod) {
    case 1:
        return QStringLiteral("event mean concentration (EMC)");
    case 2:
        return QStringLiteral("power wash-off factor");
    case 3:
        return QStringLiteral("power wash-off factor of the winter months and the target EMC of the build-up/wash-off "
                              "loading of the other months");
    default:
        return QStringLiteral("target EMC of the build-up/wash-off loading");
    }
}

// Raises the loading parameter the project's method uses: the target EMC of build-up/wash-off, the
// EMC, or the factor of power wash-off (and, when power wash-off covers only the winter, the build-up
// target of the other months).
void RaiseLoading(Project& project, double factor) {
    const auto scaled = [factor](float value) { return static_cast<float>(value * factor); };
    switch (project.LoadingMethod) {
    case 1:
        project.Emc = scaled(project.Emc);
        break;
    case 2:
        project.PowerWashoffFactor = scaled(project.PowerWashoffFactor);
        break;
    case 3:
        project.PowerWashoffFactor = scaled(project.PowerWashoffFactor);
        project.BuildupEmc = scaled(project.BuildupEmc);
        break;
    default:
        project.BuildupEmc = scaled(project.BuildupEmc);
        break;
    }
}

} // namespace

const QList<ScenarioDefinition>& ScenarioTable() {
    // Each scenario changes one thing against the baseline; the heavier-loading text keeps %1 for
    // ScenarioMeaning to fill.
    static const QList<ScenarioDefinition> table = {
        {QStringLiteral("baseline"), 1.0, false, 1.0, QStringLiteral("The project as it is.")},
        {QStringLiteral("rain +10 %"), kRainfallAllowanceModerate, false, 1.0,
         QStringLiteral("Every rainfall value of the record 10 % higher: a moderately wetter climate.")},
        {QStringLiteral("rain +20 %"), kRainfallAllowanceHigh, false, 1.0,
         QStringLiteral("Every rainfall value of the record 20 % higher: a markedly wetter climate.")},
        {QStringLiteral("finer particles"), 1.0, true, 1.0,
         QStringLiteral("The particle size distribution of the region's list that settles next worse: sediment "
                        "harder to settle.")},
        {QStringLiteral("heavier loading"), 1.0, false, kHeavierLoadingFactor,
         QStringLiteral("The %1 25 % higher: a dirtier catchment.")},
    };
    return table;
}

QString ScenarioMeaning(const ScenarioDefinition& scenario, const Project& project) {
    // Only the scenario with a loading factor carries the %1 placeholder; the others are returned
    // as written.
    if (scenario.loadingFactor == 1.0) return scenario.meaning;
    return scenario.meaning.arg(RaisedLoadingParameter(project.LoadingMethod));
}

double StokesSettlingFactor(double diameterUm, double specificGravity) {
    // Example: 100 µm at specific gravity 2.65 gives 1.65 × 10000 = 16500. The value is only
    // compared and averaged in this code.
    return (specificGravity - 1.0) * diameterUm * diameterUm;
}

SettlingDistribution ProjectSettling(const Project& project) {
    PsdEntry rows;
    // Only the first PsdCount rows are read, so the road-sand rows after them stay out of the
    // comparison.
    const int n = std::clamp(project.PsdCount, 0, kMaxParticleRows);
    for (int i = 0; i < n; ++i)
        rows.rows.push_back({project.ParticleSize[i], project.ParticlePercent[i], project.SpecificGravity[i], 0.0f});
    return EntrySettling(rows);
}

bool SettlesWorse(const SettlingDistribution& a, const SettlingDistribution& b) {
    // An empty distribution is never called worse, and nothing is called worse than an empty one.
    if (a.empty() || b.empty()) return false;
    bool somewhere = false;
    // The slower-share curves change only at the factors of either distribution, so checking those
    // points covers every factor. a must hold at least as much slow mass everywhere, within
    // kSettlingShareTolerance, and clearly more somewhere. Example: a = {100: 0.5, 400: 0.5} and b
    // = {100: 0.25, 400: 0.75} give 0.5 against 0.25 at 100 and 1 against 1 at 400, so a settles
    // worse.
    for (const SettlingDistribution* d : {&a, &b}) {
        for (const SettlingClass& c : *d) {
            const double slowerA = ShareSettlingSlower(a, c.stokesFactor);
            const double slowerB = ShareSettlingSlower(b, c.stokesFactor);
            if (slowerA < slowerB - kSettlingShareTolerance) return false;
            if (slowerA > slowerB + kSettlingShareTolerance) somewhere = true;
        }
    }
    return somewhere;
}

double MeanStokesFactor(const SettlingDistribution& distribution) {
    double mean = 0.0;
    for (const SettlingClass& c : distribution) mean += c.massShare * c.stokesFactor;
    return mean;
}

std::optional<FinerDistribution> NextFinerDistribution(const Project& project) {
    const SettlingDistribution own = ProjectSettling(project);
    std::optional<FinerDistribution> best;
    double bestMean = 0.0;
    for (const PsdListItem& item : PsdLibrary::listFor(project.Region, project.Distributor)) {
        const PsdEntry* entry = PsdLibrary::find(item.code);
        if (!entry) continue;
        const SettlingDistribution other = EntrySettling(*entry);
        // Entries whose code is not found, or that do not settle worse, are passed over. An
        // identical distribution is never picked, since it is nowhere worse.
        if (!SettlesWorse(other, own)) continue;
        const double mean = MeanStokesFactor(other);
        // Among the worse entries the highest mean factor wins, which is the one nearest the
        // project's; a tie keeps the earlier list item.
        if (!best || mean > bestMean) {
            bestMean = mean;
            best = FinerDistribution{item.code, item.text};
        }
    }
    return best;
}

std::optional<Message> WriteScaledRecord(const QString& recordPath, const QString& scaledPath, double factor) {
    QList<NdcDay> days;
    if (auto problem = NdcRecordFile::Read(recordPath, days)) return problem;
    for (NdcDay& day : days) {
        double total = 0.0;
        bool missing = false;
        for (NdcGroup& group : day.groups) {
            if (group.isDailyTotal()) continue;
            // A missing group stays coded missing and marks its day, so that day's total is scaled
            // itself instead of summed.
            if (group.isMissing()) {
                missing = true;
                continue;
            }
            // Example: 7 scaled by 1.1 is 7.7, written as 8.
            group.value = std::round(group.value * factor);
            // A scaled value reaching the missing code would read back as missing, so the whole
            // record is refused.
            if (group.value >= NdcGroup::kMissing) {
                return Message{QStringLiteral("Rainfall Record Not Scaled"),
                               QStringLiteral("%1: the value on %2 at %3:%4 is too large to be scaled by %5.")
                                   .arg(recordPath, day.date.toString(Qt::ISODate))
                                   .arg(group.hour, 2, 10, QLatin1Char('0'))
                                   .arg(group.minute, 2, 10, QLatin1Char('0'))
                                   .arg(factor),
                               MessageIcon::Critical};
            }
            total += group.value;
        }
        for (NdcGroup& group : day.groups) {
            if (!group.isDailyTotal() || group.isMissing()) continue;
            // Without missing groups the total becomes the sum of the rounded groups, so it
            // matches them exactly; daily totals coded missing are left as they are.
            group.value = missing ? std::round(group.value * factor) : total;
        }
    }
    return NdcRecordFile::Write(scaledPath, days);
}

ScenarioPreparation PrepareScenario(Project& project, const ScenarioDefinition& scenario, const QString& workFolder) {
    ScenarioPreparation preparation;
    // The scaled record is written into the scenario's own folder and the project is pointed at
    // it; a failure to read or write stops the scenario.
    if (scenario.rainfallFactor != 1.0) {
        const QString scaled = QDir(workFolder).filePath(kScaledRecordName);
        if (auto problem = WriteScaledRecord(project.RainfallFilePath, scaled, scenario.rainfallFactor)) {
            preparation.failure = problem;
            return preparation;
        }
        project.RainfallFilePath = scaled;
    }
    if (scenario.finerParticles) {
        const std::optional<FinerDistribution> finer = NextFinerDistribution(project);
        if (!finer) {
            // Not applying is not a failure: the scenario is listed with this note and is not run.
            preparation.applies = false;
            preparation.note = QStringLiteral("no distribution of the list settles worse than the project's");
            return preparation;
        }
        // The road-sand rows follow the distribution's rows; they stay as they are.
        const int psdRows = std::clamp(project.PsdCount, 0, kMaxParticleRows);
        // Rows past PsdCount, up to ParticleCount, are road sand. Example: PsdCount 6 and
        // ParticleCount 8 give 2 sand rows; a ParticleCount below PsdCount gives 0.
        const int sandRows = std::clamp(project.ParticleCount, psdRows, kMaxParticleRows) - psdRows;
        // Kept both to copy the sand rows from and to restore the project if they no longer fit.
        const Project before = project;
        // As step 5 does when a distribution of the list is chosen.
        project.PsdIndex = static_cast<int16_t>(finer->code);
        LoadPsd(project, finer->code);
        if (project.PsdCount + sandRows > kMaxParticleRows) {
            // The whole project, PsdIndex included, returns to its state before LoadPsd.
            project = before;
            preparation.applies = false;
            preparation.note = QStringLiteral("%1 and the project's %2 road-sand classes are more than the %3 "
                                              "classes a run takes")
                                   .arg(finer->name)
                                   .arg(sandRows)
                                   .arg(kMaxParticleRows);
            return preparation;
        }
        // The sand rows move to just after the new distribution's rows, settling velocity
        // included.
        for (int s = 0; s < sandRows; ++s) {
            const int from = psdRows + s;
            const int to = project.PsdCount + s;
            project.ParticleSize[to] = before.ParticleSize[from];
            project.ParticlePercent[to] = before.ParticlePercent[from];
            project.SpecificGravity[to] = before.SpecificGravity[from];
            project.SettlingVelocity[to] = before.SettlingVelocity[from];
        }
        project.ParticleCount = project.PsdCount + sandRows;
        preparation.note = finer->name;
    }
    if (scenario.loadingFactor != 1.0) RaiseLoading(project, scenario.loadingFactor);
    return preparation;
}

int RobustRecommendation(const QList<const DesignSummaryTable*>& tables, const Project& project) {
    // With no table, as when no scenario ran, there is no recommendation.
    if (tables.isEmpty()) return -1;
    const Objective objective{project.TargetTss, project.OptionalObjectiveType, project.OptionalObjectiveValue};
    std::vector<bool> everywhere;
    for (const DesignSummaryTable* table : tables) {
        std::vector<float> removal;
        std::vector<float> runoff;
        for (const DesignSummaryRow& row : table->rows) {
            removal.push_back(row.removal);
            runoff.push_back(row.runoffTreated);
        }
        const std::vector<bool> qualifies = QualifyingModels(removal, runoff, objective);
        // The result is the model-by-model AND over all tables, cut to the shortest one. Example:
        // true, true, false and false, true, true leave only model 2.
        if (everywhere.empty()) everywhere = qualifies;
        everywhere.resize(std::min(everywhere.size(), qualifies.size()));
        for (size_t i = 0; i < everywhere.size(); ++i) everywhere[i] = everywhere[i] && qualifies[i];
    }
    const auto first = std::find(everywhere.begin(), everywhere.end(), true);
    return first == everywhere.end() ? -1 : static_cast<int>(first - everywhere.begin()) + 1;
}

} // namespace tarnsize
