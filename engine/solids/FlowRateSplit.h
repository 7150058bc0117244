#pragma once
// Splits amounts carried by a flow over the 30 reference rates Q_i = i^2 L/s (1, 4, ..., 900):
// the part carried by the flow up to Q_i, amount x min(Q_i, Q)/Q, and the rest above Q_i. Used for
// the hydrology table (volumes), the pollutograph (masses) and the removed mass per model and rate.

#include <array>

namespace sedsim::solids {

class FlowRateSplit {
public:
  static constexpr int kRateCount = 30;
  // Reference rate of row i (0-based): (i + 1)^2 L/s.
  static constexpr double rate_L_per_s(int i) { return double(i + 1) * double(i + 1); }

  // Adds `amount` carried by flow_L_per_s. A flow <= 0 (an amount with no flow to carry it) counts as
  // carried above every rate. O(1) per call: the rows are formed on reading.
  void add(double flow_L_per_s, double amount);
  void reset();

  // Sum of amount x min(Q_i, Q)/Q over the added steps (row i, 0-based).
  double upTo(int i) const;
  // Sum of amount x max(Q - Q_i, 0)/Q = total() - upTo(i).
  double above(int i) const { return total_ - upTo(i); }
  double total() const { return total_; }
  // 100 x upTo(i) / total(); 0 when the total is 0.
  double percentUpTo(int i) const;

private:
  // A step is filed under the first row j whose rate is at least its flow (j = kRateCount when the
  // flow is above every rate): rows >= j carry its whole amount, rows < j the share amount x Q_i/Q.
  // Only non-negative sums per bucket are kept, so reading does not cancel large terms.
  std::array<double, kRateCount + 1> wholeAmount_{};   // sum of amounts per bucket
  std::array<double, kRateCount + 1> amountPerFlow_{}; // sum of amount/Q per bucket (s/L)
  double total_ = 0.0;
};

} // namespace sedsim::solids
