#include "engine/report/AnnualResults.h"

#include <algorithm>

namespace sedsim::report {

namespace {
double percentOf(double part, double whole) { return whole > 0.0 ? 100.0 * part / whole : 0.0; }
} // namespace

void AnnualResults::closeYear(int year, std::span<const ModelRunningTotals> runningTotals) {
    if (previous_.size() < runningTotals.size()) previous_.resize(runningTotals.size());
    AnnualRow row;
    row.year = year;
    for (std::size_t m = 0; m < runningTotals.size(); ++m) {
        const ModelRunningTotals& now = runningTotals[m];
        const ModelRunningTotals& before = previous_[m];
        const double treated = now.treatedVolume - before.treatedVolume;
        const double total = now.totalVolume - before.totalVolume;
        const double removed = (now.massIntoTank - now.effluentMass) - (before.massIntoTank - before.effluentMass);
        const double mass = now.totalMass - before.totalMass;
        row.runoffTreatedPercent.push_back(percentOf(treated, total));
        row.tssRemovalPercent.push_back(percentOf(removed, mass));
        previous_[m] = now;
    }
    rows_.push_back(std::move(row));
}

void AnnualResults::reset() {
    previous_.clear();
    rows_.clear();
}

} // namespace sedsim::report
