// Per-year results of every model: % of the year's runoff volume treated and % of the year's TSS
// removed, obtained by differencing the running totals of the pass at each year end.
#ifndef SEDSIM_REPORT_ANNUALRESULTS_H
#define SEDSIM_REPORT_ANNUALRESULTS_H

#include <span>
#include <vector>

namespace sedsim::report {

// Running totals of one model since the start of the pass (any consistent units: volumes in ft3 or
// litres, masses in kg or lb; only ratios are kept).
struct ModelRunningTotals {
    double treatedVolume = 0.0; // volume passed through the tank
    double totalVolume = 0.0;   // treated + by-passed volume
    double massIntoTank = 0.0;  // TSS mass entering the tank
    double effluentMass = 0.0;  // TSS mass leaving the tank
    double totalMass = 0.0;     // TSS mass reaching the model (into the tank + by-passed)
};

// One year's row: one value per model, in catalogue order.
struct AnnualRow {
    int year = 0;
    std::vector<double> runoffTreatedPercent; // 100 x treated / total volume of the year, %
    std::vector<double> tssRemovalPercent;    // 100 x (into tank - effluent) / total mass of the year, %
};

class AnnualResults {
public:
    // Call when a year has ended (at each change of year, and once at the end of the record) with the
    // year that ended and every model's running totals since the pass start (catalogue order). The
    // totals stored at the previous call are subtracted; a percentage whose year total is 0 is 0.
    // The first call fixes the model count; later calls with another count use the models both have.
    void closeYear(int year, std::span<const ModelRunningTotals> runningTotals);

    // Forgets all rows and the stored totals (pass start, restart after the build-up calibration).
    void reset();

    const std::vector<AnnualRow>& rows() const { return rows_; }

private:
    std::vector<ModelRunningTotals> previous_;
    std::vector<AnnualRow> rows_;
};

} // namespace sedsim::report

#endif
