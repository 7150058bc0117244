// The drainage area as three non-linear reservoirs drained by Manning's equation: impervious with
// depression storage (1), pervious with Horton infiltration (2), impervious without depression
// storage (3). Working units: feet, seconds, cubic feet; the runoff handed on is in L/s.
#ifndef SEDSIM_RUNOFF_SURFACE_H
#define SEDSIM_RUNOFF_SURFACE_H

#include "engine/EngineConstants.h"
#include "engine/HortonInfiltration.h"
#include "engine/ReservoirStep.h"

#include <array>
#include <cstddef>

namespace sedsim {

struct SiteParameters;

enum class SubAreaState { Dr1, Dr2, Wet };

// Water volumes over the surface since the last reset, ft3.
struct SurfaceTotals {
    double rainFt3 = 0;
    double runoffFt3 = 0;
    double evaporationFt3 = 0;
    double infiltrationFt3 = 0;
};

class RunoffSurface {
public:
    static constexpr double kStepS = kStepSeconds;                             // s, one computation step
    static constexpr double kLitresPerCubicFoot = sedsim::kLitresPerCubicFoot; // L/ft3 (runoff to L/s)

    // `site`: working (US) site parameters. `areaAc` and `imperviousFraction` give the area split.
    RunoffSurface(const SiteParameters& site, double areaAc, double imperviousFraction);

    // True when `month` (1-12) is a frozen-ground month of the season `startMonth`..`endMonth`: none when
    // the start month is 0 or less; a start later than the end runs over the new year (an end month of 0
    // thus means from the start month to December).
    static bool isFrozenMonth(int month, int startMonth, int endMonth);
    // Frozen ground: the whole area behaves as impervious (75 % with, 25 % without depression storage).
    void setFrozen(bool frozen);
    bool frozen() const { return frozen_; }

    // One step of kStepS with rain intensity `rainFtPerS` (ft/s); evaporation applies only in dry steps.
    // Returns the runoff from the surface, L/s.
    double step(double rainFtPerS);

    // The same step in three parts, so that the reservoir equations and the outflow powers of several
    // surfaces can be computed together. beginStep writes the step's reservoir problems (at most
    // kMostProblems) to `problems` and returns their count. outflowHeads takes their changes, as
    // ReservoirStep::solveSteps gives them over kStepS, and writes the depths above depression storage
    // of the sub-areas that run off (at most kMostProblems) to `heads`, returning their count. endStep
    // takes those heads' 2/3 powers (ReservoirStep::twoThirdsPowers), completes the step and returns
    // its runoff (L/s). Nothing else may come between.
    static constexpr int kMostProblems = 3; // one per sub-area
    int beginStep(double rainFtPerS, ReservoirStep::Problem* problems);
    int outflowHeads(const double* changes, double* heads);
    double endStep(const double* headPowers);

    // True when the pervious sub-area takes part in a step (it is not smaller than the skipped size).
    bool hasPerviousArea() const;
    // True while any sub-area holds water or the infiltration capacity is still recovering.
    bool active() const;
    // Water on the surface now, ft3.
    double storedFt3() const;
    const SurfaceTotals& totals() const { return totals_; }
    SubAreaState lastState(int subArea) const { return lastState_[static_cast<std::size_t>(subArea)]; }
    double depthFt(int subArea) const { return depth_[static_cast<std::size_t>(subArea)]; }
    double areaFt2(int subArea) const { return area_[static_cast<std::size_t>(subArea)]; }
    const HortonInfiltration& horton() const { return horton_; }
    void reset();

private:
    void splitArea();
    // Manning constant of a sub-area draining over `areaFt2`: -(1.486/n) sqrt(S) W / A; 0 for A = 0.
    double manningConstant(double manningN, double areaFt2) const;

    double totalAreaFt2_, imperviousFraction_;
    double widthFt_, slope_, impN_, pervN_;
    double evaporationFtPerS_;
    std::array<double, 3> storageFt_{}; // depression storage per sub-area, ft
    std::array<double, 3> area_{};      // ft2
    std::array<double, 3> manningW_{};  // 1/(s ft^(2/3))
    std::array<double, 3> depth_{};     // ft
    std::array<SubAreaState, 3> lastState_{SubAreaState::Dr1, SubAreaState::Dr1, SubAreaState::Dr1};
    HortonInfiltration horton_;
    bool frozen_ = false;
    SurfaceTotals totals_;

    // The step between beginStep and endStep: each sub-area's state and its reservoir problem.
    struct SubAreaStep {
        bool skipped = true;
        double depth = 0, loss = 0, n = 0, wetDepth = 0;
        SubAreaState state = SubAreaState::Dr2;
        int problem = -1;    // index of its reservoir equation when wet
        double newDepth = 0; // ft, a wet sub-area's depth at the end of the step
        int head = -1;       // index of its outflow head when it runs off
    };
    std::array<SubAreaStep, 3> pending_{};
    double rain_ = 0, evaporation_ = 0; // ft/s, of the step under way
};

} // namespace sedsim

#endif
