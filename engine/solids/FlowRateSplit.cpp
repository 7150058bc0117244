#include "engine/solids/FlowRateSplit.h"

#include <cmath>

namespace sedsim::solids {

namespace {
// First row (0-based) whose rate (i + 1)^2 is at least the flow; kRateCount when none is.
int firstRowAtOrAbove(double flow_L_per_s) {
  // Above the last rate (an infinite flow too): no row; the search below then stays within the rows.
  if (!(flow_L_per_s <= FlowRateSplit::rate_L_per_s(FlowRateSplit::kRateCount - 1))) return FlowRateSplit::kRateCount;
  int i = static_cast<int>(std::ceil(std::sqrt(flow_L_per_s))); // 1-based candidate
  if (i < 1) i = 1;
  while (i > 1 && double(i - 1) * double(i - 1) >= flow_L_per_s) --i;
  while (double(i) * double(i) < flow_L_per_s) ++i;
  return i - 1 < FlowRateSplit::kRateCount ? i - 1 : FlowRateSplit::kRateCount;
}
} // namespace

void FlowRateSplit::add(double flow_L_per_s, double amount) {
  total_ += amount;
  if (!(flow_L_per_s > 0.0)) return; // nothing carries it: above every rate
  const int bucket = firstRowAtOrAbove(flow_L_per_s);
  wholeAmount_[bucket] += amount;
  amountPerFlow_[bucket] += amount / flow_L_per_s;
}

void FlowRateSplit::reset() { *this = FlowRateSplit{}; }

double FlowRateSplit::upTo(int i) const {
  double whole = 0.0;
  for (int j = 0; j <= i; ++j) whole += wholeAmount_[j];
  double perFlow = 0.0;
  for (int j = i + 1; j <= kRateCount; ++j) perFlow += amountPerFlow_[j];
  return whole + rate_L_per_s(i) * perFlow;
}

double FlowRateSplit::percentUpTo(int i) const { return total_ != 0.0 ? 100.0 * upTo(i) / total_ : 0.0; }

} // namespace sedsim::solids
