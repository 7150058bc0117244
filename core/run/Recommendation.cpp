/*
 * Picks the recommended model of a line: QualifyingModels marks, from the smallest model up, those
 * meeting both the runoff-volume and the TSS objective, and RecommendModel turns the first mark
 * into a 1-based model number.
 */
#include "core/run/Recommendation.h"

#include "core/project/NumberFormat.h"

#include <algorithm>

namespace tarnsize {

std::vector<bool> QualifyingModels(std::span<const float> removal, std::span<const float> runoffTreated,
                                   const Objective& objective) {
    const bool volumeObjective = objective.optionalType == kObjectiveRunoffVolume;
    const size_t n = std::min(removal.size(), runoffTreated.size());
    std::vector<bool> qualifies(n, false);
    bool volumeMet = false;
    // Example: runoff objective 80, rounded runoff treated 70, 82, 79 and rounded removal 85, 88,
    // 90 with target 80 give false, true, true. Model 3 still counts even though its 79 is under
    // 80, because the volume test stays met once model 2 passed it.
    for (size_t i = 0; i < n; ++i) {
        // Once a model treats enough runoff, every larger model counts as treating enough.
        if (!volumeObjective || volumeMet)
            volumeMet = true;
        else
            volumeMet = RoundNumber(runoffTreated[i]) >= objective.optionalValue;
        qualifies[i] = volumeMet && RoundNumber(removal[i]) >= objective.targetTss;
    }
    return qualifies;
}

int RecommendModel(std::span<const float> removal, std::span<const float> runoffTreated, const Objective& objective) {
    const std::vector<bool> qualifies = QualifyingModels(removal, runoffTreated, objective);
    const auto first = std::find(qualifies.begin(), qualifies.end(), true);
    // In the example above the first true is at index 1, which gives model 2; a vector with no
    // true gives -1.
    return first == qualifies.end() ? -1 : static_cast<int>(first - qualifies.begin()) + 1;
}

int RecommendModel(const Project& project, ModelLine line) {
    const Objective objective{project.TargetTss, project.OptionalObjectiveType, project.OptionalObjectiveValue};
    if (line == ModelLine::Oil) return RecommendModel(project.OilModelRemoval, project.OilRunoffTreated, objective);
    const size_t n = static_cast<size_t>(std::clamp(project.ModelCount, 0, kMaxMainModels));
    return RecommendModel(std::span<const float>(project.ModelRemoval).first(n),
                          std::span<const float>(project.RunoffTreated).first(n), objective);
}

} // namespace tarnsize
