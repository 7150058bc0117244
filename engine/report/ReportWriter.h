// The report file: the run's inputs, the rainfall statistics and every model's results as fixed-column
// text with TAB-separated tables between marker lines that the main program reads.
#ifndef SEDSIM_REPORT_REPORTWRITER_H
#define SEDSIM_REPORT_REPORTWRITER_H

#include "engine/report/ReportData.h"

#include <string>
#include <vector>

namespace sedsim::report {

class ReportWriter {
public:
    // Lines of the report (no line ends), in order, from the title to "End of Simulation".
    // Table sizes that disagree (a model's removalByRate, hydrology or pollutograph shorter than
    // rateFlows; annual rows with fewer values than models) print the missing values as 0.
    static std::vector<std::string> lines(const ReportData& data);

    // The whole file content: every line followed by CR LF, single-byte text as given.
    static std::string text(const ReportData& data);

    // Creates or replaces `path` with text(data). Returns an empty string on success, else a message
    // naming the file and the cause. Never throws.
    static std::string writeFile(const std::string& path, const ReportData& data);
};

} // namespace sedsim::report

#endif
