// The report of a normal run, assembled from the call's inputs and the state of its last pass: the
// heading and the echoed inputs in the caller's units, the rainfall statistics, the water balance, the
// annual tables and the result blocks of each product line.
#ifndef SEDSIM_REPORT_ASSEMBLY_H
#define SEDSIM_REPORT_ASSEMBLY_H

#include "engine/Catalogue.h"
#include "engine/RunInputs.h"
#include "engine/Simulation.h"
#include "engine/report/ReportData.h"

namespace sedsim {

struct PassState;

report::ReportData assembleReport(const RunInputs& in, const Catalogue& catalogue, const PassState& last,
                                  const SimulationResult& result);

} // namespace sedsim

#endif
