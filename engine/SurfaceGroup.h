// The surfaces of several drainage areas stepped together through one rainfall record, each exactly as a
// pass steps it alone, so that their reservoir equations are solved side by side in full vectors. A
// design table's areas see the same rain at the same steps; only their Manning constants differ.
#ifndef SEDSIM_SURFACE_GROUP_H
#define SEDSIM_SURFACE_GROUP_H

#include "engine/RainfallSource.h"
#include "engine/ReservoirStep.h"
#include "engine/RunoffSurface.h"
#include "engine/SurfaceSteps.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace sedsim {

// A surface through the whole record: every step it took, in order, and the surface at the end. On cache
// lines of its own: written by one thread while another reads its neighbour.
struct alignas(kCacheLineBytes) RecordedSurface {
    SurfaceSteps steps;
    std::optional<RunoffSurface> atEnd;
};

// The rain intensity of each of the three 5-minute steps of a 15-minute depth (hundredths of an
// inch), ft/s: the depth falls as three equal parts.
double stepRainFtPerS(double depthHundredths);

class SurfaceGroup {
public:
    static constexpr int kMostSurfaces = ReservoirStep::kMaxProblems / RunoffSurface::kMostProblems;

    // Whether a surface steps by itself only where a pass steps it: rain, or water on it. A surface
    // without water and without rain is then left as it is by a step (no pervious sub-area, whose
    // infiltration capacity would recover); a pass may step it there, and its runoff is 0.
    static bool canRecord(const RunoffSurface& surface);

    // Steps every surface (1 to kMostSurfaces, each canRecord) through `source` from its first day as a
    // pass does: from the first day's start, the three steps of every rain value, and 5-minute steps
    // with no rain while the surface holds water, up to the next value; frozen ground by the month of
    // each day (`frozenStartMonth`, `frozenEndMonth` as RunoffSurface::isFrozenMonth). Returns one
    // recording per surface, or nothing when the record does not read to its end, a surface takes more
    // than `mostSteps` steps (the passes then compute their own surfaces) or `stop` (asked every day,
    // may be empty) says to stop. `source` is rewound first.
    static std::optional<std::vector<RecordedSurface>> record(RainfallSource& source,
                                                              std::vector<RunoffSurface> surfaces, int frozenStartMonth,
                                                              int frozenEndMonth, size_t mostSteps,
                                                              const std::function<bool()>& stop = {});
};

} // namespace sedsim

#endif
