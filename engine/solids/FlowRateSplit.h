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
  // Steps whose flow is at most Q_i add their whole amount to rows >= i (difference array of the
  // amounts); steps above Q_i add amount/Q, scaled by Q_i on reading (difference array of the ratios).
  std::array<double, kRateCount + 1> wholeFrom_{};
  std::array<double, kRateCount + 1> ratioUntil_{};
  double total_ = 0.0;
};

} // namespace sedsim::solids
