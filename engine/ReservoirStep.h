// The non-linear reservoir of a wet sub-area over one time step: the depth change D solving
// D = a + b (x + D/2)^(5/3) with a = n h and b = W h (Manning outflow evaluated at mid-step depth).
#ifndef SEDSIM_RESERVOIR_STEP_H
#define SEDSIM_RESERVOIR_STEP_H

namespace sedsim {

class ReservoirStep {
public:
    // One sub-step of `subStepS` seconds, solved by Newton iteration from D = 1e-10 (at most 21 iterations,
    // relative tolerance 0.001). `netRateFtPerS`: rain minus losses, ft/s; `manningW`: Manning constant
    // (negative), 1/(s ft^(2/3)); `excessFt`: depth above depression storage, ft. Returns D, ft.
    static double solveSubStep(double netRateFtPerS, double manningW, double excessFt, double subStepS);

    // The depth change over `stepS` seconds from 1, 2, 4 and 8 equal sub-steps, refined by Richardson
    // extrapolation and stopped at the first level whose estimate agrees within 0.1 %. Returns ft.
    static double solveStep(double netRateFtPerS, double manningW, double excessFt, double stepS);

    // One wet sub-area's step: the arguments of solveStep.
    struct Problem {
        double netRateFtPerS, manningW, excessFt;
    };
    static constexpr int kMaxProblems = 24; // the sub-areas of up to 8 surfaces stepped together
    // solveStep for `count` (1 to kMaxProblems) independent problems at once: changes[k] is exactly
    // solveStep of problems[k]; their Newton iterations run side by side.
    static void solveSteps(const Problem* problems, double* changes, int count, double stepS);

    // bases[k]^(2/3) for `count` positive bases (any number), side by side: Manning's power as the solve
    // takes it, for the outflow at the end of a step.
    static void twoThirdsPowers(const double* bases, double* powers, int count);
};

} // namespace sedsim

#endif
