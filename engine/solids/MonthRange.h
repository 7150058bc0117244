#pragma once
// Month seasons that may run over the new year (for example November to March).

namespace sedsim::solids {

// True when `month` (1-12) lies in the season start..end, inclusive. A start later than the end is a
// season over the new year (11..3 holds 11, 12, 1, 2, 3). A start of 0 (or an end of 0) means no
// season: always false.
constexpr bool inMonthRange(int month, int start, int end) {
  if (start <= 0 || end <= 0) return false;
  if (start <= end) return month >= start && month <= end;
  return month >= start || month <= end;
}

} // namespace sedsim::solids
