// The unit words of the report file, fixed width with their blanks, and the month names it prints.
#ifndef SEDSIM_REPORT_UNITWORDS_H
#define SEDSIM_REPORT_UNITWORDS_H

#include <string>
#include <string_view>

namespace sedsim::report {

enum class UnitSystem { Metric, US };

struct UnitWords {
    std::string_view intensity;   // " mm/h " / " in/h "
    std::string_view flow;        // " cms  " / " cfs  "
    std::string_view area;        // " ha   " / " ac   "
    std::string_view length;      // " m    " / " ft   "
    std::string_view depth;       // " mm   " / " in   "
    std::string_view volume;      // " m3   " / " ft3  "
    std::string_view storage;     // " ha-m " / " ac-ft"
    std::string_view velocity;    // " m/s  " / " ft/s "
    std::string_view evaporation; // " mm/day  " / " in/day  "
    std::string_view load;        // " tonne/ac" / " ton/ac  "

    static UnitWords of(UnitSystem units);
};

// "January" .. "December" blank-padded to 9 characters ("May      "); 9 blanks for a month outside 1-12.
std::string monthName9(int month);

} // namespace sedsim::report

#endif
