#pragma once
// Which model of a line to recommend for the project's water quality objective.
#include "core/project/Project.h"

#include <QString>

#include <span>
#include <vector>

namespace tarnsize {

enum class ModelLine { Main, Oil };

// The objective a recommendation is made for.
struct Objective {
    float targetTss = 0.0f;     // %, required TSS removal
    QString optionalType;       // "None" or "Runoff Volume %"
    float optionalValue = 0.0f; // %, required share of runoff treated
};

// The first model (1-based, smallest first) whose removal rounded with RoundNumber reaches the target,
// among the models from the first one whose rounded treated volume reaches the runoff objective onward
// (every model with objective "None"). -1 when none qualifies. The spans are read up to the shorter.
int RecommendModel(std::span<const float> removal, std::span<const float> runoffTreated, const Objective& objective);

// Every model that qualifies by the rule above (element i for model i + 1); the recommendation is the
// first of them.
std::vector<bool> QualifyingModels(std::span<const float> removal, std::span<const float> runoffTreated,
                                   const Objective& objective);

// The same for one line of the project: main line `ModelCount` models (`ModelRemoval`,
// `RunoffTreated`), oil line 7 (`OilModelRemoval`, `OilRunoffTreated`).
int RecommendModel(const Project& project, ModelLine line);

} // namespace tarnsize
