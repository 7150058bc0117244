#include "engine/InputValidation.h"

#include "engine/RainfallRecordReader.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace sedsim_entry {
namespace {

std::string number(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// One field to check: its name as the message shows it, and its unit word (may be empty).
struct Field {
    std::string name;
    std::string unit;
};

std::string withUnit(double v, const std::string& unit) { return unit.empty() ? number(v) : number(v) + " " + unit; }

std::string notFinite(const Field& f) { return f.name + " is not a finite number"; }

// Each check returns the message of a broken bound or empty.
std::string atLeast(const Field& f, double v, double lowest) {
    if (!std::isfinite(v)) return notFinite(f);
    if (v < lowest) return f.name + " is " + withUnit(v, f.unit) + "; it must be at least " + withUnit(lowest, f.unit);
    return {};
}
std::string above(const Field& f, double v, double bound) {
    if (!std::isfinite(v)) return notFinite(f);
    if (!(v > bound))
        return f.name + " is " + withUnit(v, f.unit) + "; it must be greater than " + withUnit(bound, f.unit);
    return {};
}
std::string between(const Field& f, double v, double lowest, double highest) {
    if (!std::isfinite(v)) return notFinite(f);
    if (v < lowest || v > highest)
        return f.name + " is " + withUnit(v, f.unit) + "; it must lie between " + number(lowest) + " and " +
               withUnit(highest, f.unit);
    return {};
}
std::string finite(const Field& f, double v) { return std::isfinite(v) ? std::string() : notFinite(f); }

std::string unitsText(const TextArgument& t) {
    if (!t.data || t.length <= 0) return {};
    std::string s(t.data, t.data + t.length);
    const size_t end = s.find_last_not_of(' ');
    s.resize(end == std::string::npos ? 0 : end + 1);
    return s;
}

constexpr int kMonthsPerYear = 12;
constexpr int kLoadingMethods = 4; // 0 build-up/wash-off .. 3 mixed

} // namespace

std::string findInvalidInput(const CallArguments& a) {
    const bool us = unitsText(a.texts[kUnits]) == "US";
    const std::string area = us ? "ac" : "ha", length = us ? "ft" : "m", depth = us ? "in" : "mm",
                      rate = us ? "in/h" : "mm/h", perDay = us ? "in/day" : "mm/day", flow = us ? "cfs" : "m3/s",
                      volume = us ? "ac-ft" : "ha-m";
    const int32_t* ip = a.integerParameters;
    const bool designTable = ip[11] == 1;
    const bool constantIntensity = a.peakIntensity != 0.0f;
    const float* s = a.siteParameters;
    std::string e;
    auto first = [&](std::string m) {
        if (e.empty()) e = std::move(m);
    };

    first(finite({"Elevation", "ft"}, a.elevationFt));
    // The design-table passes set the area and the width themselves.
    if (!designTable) {
        first(above({"Total area (site parameter 1)", area}, s[0], 0));
        first(above({"Width (site parameter 3)", length}, s[2], 0));
    } else {
        first(finite({"Total area (site parameter 1)", area}, s[0]));
        first(finite({"Width (site parameter 3)", length}, s[2]));
    }
    first(between({"Imperviousness (site parameter 2)", "%"}, s[1], 0, 100));
    first(atLeast({"Impervious depression storage (site parameter 4)", depth}, s[3], 0));
    first(atLeast({"Pervious depression storage (site parameter 5)", depth}, s[4], 0));
    first(atLeast({"Slope (site parameter 6)", "%"}, s[5], 0));
    first(atLeast({"Maximum infiltration rate (site parameter 7)", rate}, s[6], 0));
    first(atLeast({"Minimum infiltration rate (site parameter 8)", rate}, s[7], 0));
    first(atLeast({"Decay rate (site parameter 9)", "1/s"}, s[8], 0));
    first(atLeast({"Regeneration rate (site parameter 10)", "1/s"}, s[9], 0));
    first(atLeast({"Evaporation (site parameter 11)", perDay}, s[10], 0));
    first(above({"Pervious Manning's n (site parameter 12)", ""}, s[11], 0));
    first(above({"Impervious Manning's n (site parameter 13)", ""}, s[12], 0));

    first(between({"Loading method (integer parameter 1)", ""}, ip[0], 0, kLoadingMethods - 1));
    first(atLeast({"Maintenance months (integer parameter 3)", ""}, ip[2], 0));
    if (!constantIntensity && ip[5] < ip[4])
        first("End year (integer parameter 6) is " + std::to_string(ip[5]) +
              "; it must not come before the start year " + std::to_string(ip[4]));
    const char* monthNames[] = {"Sand start month (integer parameter 7)",
                                "Sand end month (integer parameter 8)",
                                "Frozen start month (integer parameter 9)",
                                "Frozen end month (integer parameter 10)",
                                "Power wash-off winter start month (integer parameter 13)",
                                "Power wash-off winter end month (integer parameter 14)"};
    const int monthIndex[] = {6, 7, 8, 9, 12, 13};
    for (int i = 0; i < 6; ++i) first(between({monthNames[i], ""}, ip[monthIndex[i]], 0, kMonthsPerYear));

    first(between({"Particle count (argument 24)", ""}, a.particleCount, 1, kMaxParticleRows));
    if (e.empty()) first(between({"PSD count (integer parameter 4)", ""}, ip[3], 1, a.particleCount));
    for (int32_t j = 0; e.empty() && j < a.particleCount; ++j) {
        const std::string row = " of particle row " + std::to_string(j + 1);
        // Settling needs a particle heavier than water.
        first(above({"Specific gravity" + row, ""}, a.specificGravity[j], 1));
        first(above({"Particle size" + row, "um"}, a.particleSize[j], 0));
        first(between({"Particle percent" + row, "%"}, a.particlePercent[j], 0, 100));
    }

    const float* lp = a.loadingParameters;
    const char* loadingNames[] = {"Availability A (loading parameter 1)",
                                  "Availability B (loading parameter 2)",
                                  "Availability C (loading parameter 3)",
                                  "Availability size (loading parameter 4)",
                                  "EMC (loading parameter 5)",
                                  "Build-up EMC (loading parameter 6)",
                                  "Build-up power (loading parameter 7)",
                                  "Wash-off exponent (loading parameter 8)",
                                  "Power wash-off factor (loading parameter 9)",
                                  "Power wash-off exponent (loading parameter 10)",
                                  "Sand load (loading parameter 11)"};
    for (int i = 0; i < 11; ++i) first(finite({loadingNames[i], ""}, lp[i]));
    first(atLeast({loadingNames[3], "um"}, lp[3], 0));
    first(atLeast({loadingNames[4], "mg/L"}, lp[4], 0));
    first(atLeast({loadingNames[5], "mg/L"}, lp[5], 0));
    first(atLeast({loadingNames[10], ""}, lp[10], 0));

    first(between({"Storage point count (argument 25)", ""}, a.storagePointCount, 0, kMaxStoragePoints));
    for (int32_t p = 0; e.empty() && p < a.storagePointCount; ++p) {
        const std::string point = " of storage point " + std::to_string(p + 1);
        first(atLeast({"Storage" + point, volume}, a.storage[p], 0));
        first(atLeast({"Discharge" + point, flow}, a.discharge[p], 0));
    }
    first(above({"Diverter maximum flow (argument 33)", flow}, a.diverterMaxFlow, 0));
    first(atLeast({"Dry weather flow (argument 34)", flow}, a.dryWeatherFlow, 0));
    first(atLeast({"Peak intensity (argument 35)", rate}, a.peakIntensity, 0));
    return e;
}

std::string findRecordPeriodGap(const std::string& recordPath, int32_t startYear, int32_t endYear) {
    auto reader = sedsim::RainfallRecordReader::open(recordPath);
    if (!reader) return {};
    sedsim::RainfallDay day;
    int days = 0;
    while (true) {
        const sedsim::ReadStatus status = reader->next(day);
        if (status == sedsim::ReadStatus::Error) return {};
        if (status == sedsim::ReadStatus::End) break;
        ++days;
        if (day.year >= startYear && day.year <= endYear) return {};
    }
    if (days == 0) return "The rainfall record holds no day";
    return "The rainfall record holds no day in the years " + std::to_string(startYear) + " to " +
           std::to_string(endYear);
}

} // namespace sedsim_entry
