// The design-table file (".tbl"): a heading line and one comma-separated row per design-table pass.
//
//   heading: " AREA" then, for each model twice in catalogue order, "," and the name right-justified
//            in 10 columns
//   row:     " " area (F6.2, caller's area unit), then for each model "," % runoff treated (F6.2) and
//            "," TSS removal % (F6.2)
// Lines end in CR LF.
#ifndef SEDSIM_REPORT_DESIGNTABLEWRITER_H
#define SEDSIM_REPORT_DESIGNTABLEWRITER_H

#include <fstream>
#include <span>
#include <string>

namespace sedsim::report {

class DesignTableWriter {
public:
    // The heading line (no line end). Names are printed without their trailing blanks.
    static std::string headingLine(std::span<const std::string> modelNames);
    // One pass's row (no line end): `area` in ac (US) or ha (metric); one percentage per model in
    // each span (a shorter `removalPercent` prints the missing values as 0).
    static std::string rowLine(double area, std::span<const double> runoffTreatedPercent,
                               std::span<const double> removalPercent);

    // Creates or replaces `path` and writes the heading. Returns "" on success, else a message naming
    // the file. Never throws.
    std::string open(const std::string& path, std::span<const std::string> modelNames);
    // Appends one row and flushes it. Returns "" on success, else a message naming the file.
    std::string appendRow(double area, std::span<const double> runoffTreatedPercent,
                          std::span<const double> removalPercent);
    void close();

private:
    std::string path_;
    std::ofstream out_;
};

} // namespace sedsim::report

#endif
