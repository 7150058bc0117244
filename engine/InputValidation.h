// The one check of a call's inputs, made before the run starts: every number finite, every field
// inside the range the computation is defined on. A broken constraint stops the call with a message
// that names the field, its value and its bound; nothing is written.
#ifndef SEDSIM_INPUT_VALIDATION_H
#define SEDSIM_INPUT_VALIDATION_H

#include "engine/SedsimCall.h"

#include <string>

namespace sedsim_entry {

// The largest rows and points the C header allows (arguments 24 and 25).
constexpr int32_t kMaxParticleRows = 30;
constexpr int32_t kMaxStoragePoints = 20;

// The first broken constraint of `args` (numbers in the caller's units, `Units` taken from the text),
// for example "Imperviousness (site parameter 2) is 150 %; it must lie between 0 and 100 %";
// empty when the call can run.
std::string findInvalidInput(const CallArguments& args);

// A rainfall record that holds no day between the call's start and end years cannot give results for
// that period. `recordPath` is read once; a record that cannot be read is left to the run, which
// reports it. Empty when a day of the period is found.
std::string findRecordPeriodGap(const std::string& recordPath, int32_t startYear, int32_t endYear);

} // namespace sedsim_entry

#endif
