#include "engine/report/UnitWords.h"

#include <array>

namespace sedsim::report {

UnitWords UnitWords::of(UnitSystem units) {
    if (units == UnitSystem::US) {
        return UnitWords{" in/h ", " cfs  ", " ac   ", " ft   ",    " in   ",
                         " ft3  ", " ac-ft", " ft/s ", " in/day  ", " ton/ac  "};
    }
    return UnitWords{" mm/h ", " cms  ", " ha   ", " m    ",    " mm   ",
                     " m3   ", " ha-m ", " m/s  ", " mm/day  ", " tonne/ac"};
}

std::string monthName9(int month) {
    static constexpr std::array<const char*, 12> kNames = {"January  ", "February ", "March    ", "April    ",
                                                           "May      ", "June     ", "July     ", "August   ",
                                                           "September", "October  ", "November ", "December "};
    if (month < 1 || month > 12) return std::string(9, ' ');
    return kNames[static_cast<std::size_t>(month - 1)];
}

} // namespace sedsim::report
