// A surface recording read back whole, for tests: every step's minute and runoff, in order.
#ifndef TARNSIZE_TESTS_RECORDED_STEPS_H
#define TARNSIZE_TESTS_RECORDED_STEPS_H

#include "engine/SurfaceSteps.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace enginetest {

inline std::vector<std::pair<int64_t, double>> stepsOf(const sedsim::SurfaceSteps& steps) {
    std::vector<std::pair<int64_t, double>> all;
    for (sedsim::SurfaceSteps::Position p; !steps.ended(p);) {
        const int64_t minute = steps.minute(p);
        all.emplace_back(minute, steps.take(p));
    }
    return all;
}

} // namespace enginetest

#endif
