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

// Mass-weighted geometric mean diameter (um) of `n` rows of sizes and shares.
template <typename Sizes, typename Shares>
double GeometricMean(const Sizes& sizes, const Shares& shares, size_t n) {
    double weightedLog = 0.0;
    double weight = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double d = sizes[i];
        const double p = shares[i];
        if (!(d > 0.0) || !(p > 0.0)) continue;
        weightedLog += p * std::log(d);
        weight += p;
    }
    return weight > 0.0 ? std::exp(weightedLog / weight) : 0.0;
}

double EntryGeometricMean(const PsdEntry& entry) {
    std::vector<double> sizes;
    std::vector<double> shares;
    for (const PsdRow& row : entry.rows) {
        sizes.push_back(row.diameter);
        shares.push_back(row.percent);
    }
    return GeometricMean(sizes, shares, sizes.size());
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
    static const QList<ScenarioDefinition> table = {
        {QStringLiteral("baseline"), 1.0, false, 1.0, QStringLiteral("The project as it is.")},
        {QStringLiteral("rain +10 %"), kRainfallAllowanceModerate, false, 1.0,
         QStringLiteral("Every rainfall value of the record 10 % higher: a moderately wetter climate.")},
        {QStringLiteral("rain +20 %"), kRainfallAllowanceHigh, false, 1.0,
         QStringLiteral("Every rainfall value of the record 20 % higher: a markedly wetter climate.")},
        {QStringLiteral("finer particles"), 1.0, true, 1.0,
         QStringLiteral("The next finer particle size distribution of the region's list: sediment harder to settle.")},
        {QStringLiteral("heavier loading"), 1.0, false, kHeavierLoadingFactor,
         QStringLiteral("The TSS loading's target EMC (or build-up) 25 % higher: a dirtier catchment.")},
    };
    return table;
}

double GeometricMeanDiameter(const Project& project) {
    const size_t n = static_cast<size_t>(std::clamp(project.PsdCount, 0, kMaxParticleRows));
    return GeometricMean(project.ParticleSize, project.ParticlePercent, n);
}

std::optional<FinerDistribution> NextFinerDistribution(const Project& project) {
    const double own = GeometricMeanDiameter(project);
    std::optional<FinerDistribution> best;
    double bestDiameter = 0.0;
    for (const PsdListItem& item : PsdLibrary::listFor(project.Region, project.Distributor)) {
        const PsdEntry* entry = PsdLibrary::find(item.code);
        if (!entry) continue;
        const double diameter = EntryGeometricMean(*entry);
        if (diameter > 0.0 && diameter < own && diameter > bestDiameter) {
            bestDiameter = diameter;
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
            if (group.isMissing()) {
                missing = true;
                continue;
            }
            group.value = std::round(group.value * factor);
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
            group.value = missing ? std::round(group.value * factor) : total;
        }
    }
    return NdcRecordFile::Write(scaledPath, days);
}

ScenarioPreparation PrepareScenario(Project& project, const ScenarioDefinition& scenario, const QString& workFolder) {
    ScenarioPreparation preparation;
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
            preparation.applies = false;
            preparation.note = QStringLiteral("no finer distribution in the list");
            return preparation;
        }
        // As step 5 does when a distribution of the list is chosen.
        project.PsdIndex = static_cast<int16_t>(finer->code);
        LoadPsd(project, finer->code);
        preparation.note = finer->name;
    }
    if (scenario.loadingFactor != 1.0) RaiseLoading(project, scenario.loadingFactor);
    return preparation;
}

int RobustRecommendation(const QList<const DesignSummaryTable*>& tables, const Project& project) {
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
        if (everywhere.empty()) everywhere = qualifies;
        everywhere.resize(std::min(everywhere.size(), qualifies.size()));
        for (size_t i = 0; i < everywhere.size(); ++i) everywhere[i] = everywhere[i] && qualifies[i];
    }
    const auto first = std::find(everywhere.begin(), everywhere.end(), true);
    return first == everywhere.end() ? -1 : static_cast<int>(first - everywhere.begin()) + 1;
}

} // namespace tarnsize
