#pragma once
// The recommendation rule as the tests know it: a table of cases worked out by hand, and a plain
// statement of the rule written apart from the program's and checked against that table
// (tests/core/run/RecommendationTest.cpp). Every test that asks "is this the model the rule gives?"
// uses this one oracle, so none re-states the rule in its own way (a removal of 79.6 % meets a target
// of 80 %: the rule reads whole percentages).
#include <cmath>
#include <cstddef>
#include <vector>

namespace tarnsize::testing {

struct RecommendationCase {
    const char* what;
    float target;         // % TSS removal
    bool volumeObjective; // "Runoff Volume %"; "None" otherwise
    float volume;         // % of the runoff treated, with the volume objective
    std::vector<float> removal, treated;
    int expected; // 1-based, smallest model first; -1 when no model qualifies
};

inline const std::vector<RecommendationCase>& RecommendationCases() {
    static const std::vector<RecommendationCase> cases = {
        {"79.4 rounds to 79", 80, false, 0, {62, 71, 79.4f, 81, 85}, {10, 10, 10, 10, 10}, 4},
        {"79.5 rounds to 80", 80, false, 0, {62, 71, 79.5f, 81, 85}, {0, 0, 0, 0, 0}, 3},
        {"79.6 meets 80", 80, false, 0, {62, 79.6f, 81}, {0, 0, 0}, 2},
        {"target 80.5 needs 80.5", 80.5f, false, 0, {80.4f, 80.5f}, {0, 0}, 2},
        {"89.4 misses the volume", 80, true, 90, {75, 82, 88, 91}, {85, 89.4f, 93, 95}, 3},
        {"89.5 meets the volume", 80, true, 90, {75, 82, 88, 91}, {85, 89.5f, 93, 95}, 2},
        {"once met, larger models count", 80, true, 90, {70, 75, 85}, {95, 60, 50}, 3},
        {"no model reaches the target", 95, false, 0, {62, 71, 79, 81, 85}, {100, 100, 100, 100, 100}, -1},
        {"no model reaches the volume", 50, true, 99, {60, 70}, {90, 98}, -1},
        {"the first model can be the one", 1, false, 0, {0.5f, 10}, {0, 0}, 1},
    };
    return cases;
}

// A percentage as the rule reads it: the nearest whole number, a half going up.
inline double WholePercent(double percent) { return std::floor(percent + 0.5); }

// The model the rule recommends (1-based, -1 for none): the smallest whose whole removal reaches
// `target`, counting only the models from the first whose whole share of the runoff treated reaches
// `volume` onward; `volume` < 0 means no volume objective.
inline int ExpectedRecommendation(const std::vector<double>& removal, const std::vector<double>& treated, double target,
                                  double volume = -1) {
    bool volumeMet = volume < 0;
    for (std::size_t i = 0; i < removal.size() && i < treated.size(); ++i) {
        volumeMet = volumeMet || WholePercent(treated[i]) >= volume;
        if (volumeMet && WholePercent(removal[i]) >= target) return static_cast<int>(i) + 1;
    }
    return -1;
}

} // namespace tarnsize::testing
