/*
 * Turns the raw argument arrays of one call into the typed input structs. Particle and storage
 * counts are clamped to the array limits and to zero. Metric values are converted to the US
 * working units with the factors in units, while display copies keep the values as passed. In a US
 * run the working and display copies are identical.
 */
#include "engine/RunInputs.h"

#include <algorithm>

namespace sedsim {
namespace {
constexpr int kMaxParticles = 30;     // rows of arguments 27-30
constexpr int kMaxStoragePoints = 20; // points of arguments 31-32

// The array order differs from the struct's field order: slope is p[5] after both depression
// storages, and pervious Manning n (p[11]) comes before impervious (p[12]).
SiteParameters readSite(const float* p) {
    SiteParameters s;
    s.totalArea = p[0];
    s.imperviousnessPercent = p[1];
    s.width = p[2];
    s.impDepressionStorage = p[3];
    s.pervDepressionStorage = p[4];
    s.slopePercent = p[5];
    s.maxInfiltration = p[6];
    s.minInfiltration = p[7];
    s.decayRatePerS = p[8];
    s.regenerationRatePerS = p[9];
    s.evaporation = p[10];
    s.pervManningN = p[11];
    s.impManningN = p[12];
    return s;
}

// Converts the dimensional site fields with an area, a length and a depth factor.
SiteParameters convertSite(SiteParameters s, double area, double length, double depth) {
    s.totalArea *= area;
    s.width *= length;
    s.impDepressionStorage *= depth;
    s.pervDepressionStorage *= depth;
    s.maxInfiltration *= depth;
    s.minInfiltration *= depth;
    s.evaporation *= depth;
    return s;
}

} // namespace

void normaliseUnits(const RawArguments& raw, RunInputs& in) {
    using namespace units;
    // Elevation is stored as passed in both systems. The report converts it to metres for a metric
    // run.
    in.elevationFt = raw.elevation;

    const SiteParameters site = readSite(raw.siteParameters);
    const int* ip = raw.integerParameters;
    in.integers = IntegerParameters{ip[0], ip[1], ip[2], ip[3],  ip[4],  ip[5],  ip[6],
                                    ip[7], ip[8], ip[9], ip[10], ip[11], ip[12], ip[13]};
    const float* lp = raw.loadingParameters;
    const LoadingParameters loading{lp[0], lp[1], lp[2], lp[3], lp[4], lp[5], lp[6], lp[7], lp[8], lp[9], lp[10]};

    // A count of -3 gives 0 rows, and 45 gives 30.
    const int particles = std::clamp(raw.particleCount, 0, kMaxParticles);
    in.particles.clear();
    for (int j = 0; j < particles; ++j)
        in.particles.push_back({raw.specificGravity[j], raw.particleSize[j], raw.particlePercent[j]});
    // psdCount cannot exceed the rows actually read. The rows after the first psdCount are winter
    // sand.
    in.integers.psdCount = std::clamp(in.integers.psdCount, 0, particles);

    const int points = std::clamp(raw.storagePointCount, 0, kMaxStoragePoints);
    in.storageDisplay.assign(raw.storage, raw.storage + points);
    in.dischargeDisplay.assign(raw.discharge, raw.discharge + points);
    // The splitter is on only for a flow strictly below 9999999, so any larger value switches it
    // off.
    in.splitterOn = raw.diverterMaxFlow < kNoSplitter;
    in.diverterMaxFlowDisplay = raw.diverterMaxFlow;
    in.dryWeatherFlowDisplay = raw.dryWeatherFlow;
    in.peakIntensityDisplay = raw.peakIntensity;

    if (in.us) {
        // The inputs are the working values; display copies keep the same US values (the report prints
        // the inputs as passed with the US unit words).
        in.site = site;
        in.siteDisplay = site;
        in.loading = loading;
        in.loadingDisplay = loading;
        in.storageAcFt = in.storageDisplay;
        in.dischargeCfs = in.dischargeDisplay;
        in.diverterMaxFlowCfs = raw.diverterMaxFlow;
        in.dryWeatherFlowCfs = raw.dryWeatherFlow;
        in.peakIntensityInPerH = raw.peakIntensity;
    } else {
        in.siteDisplay = site;
        // For example, 2 ha gives 4.942 ac, and 5 mm of depression storage gives 0.19685 in.
        in.site = convertSite(site, kAcresPerHectare, kFeetPerMetre, kInchesPerMillimetre);
        in.loadingDisplay = loading;
        in.loading = loading;
        // Converts tonne/ha to ton/ac. The display copy keeps tonne/ha.
        in.loading.sandLoad = loading.sandLoad * kSandUsPerMetric;
        in.storageAcFt.clear();
        for (double s : in.storageDisplay) in.storageAcFt.push_back(s * kAcreFeetPerHectareMetre);
        in.dischargeCfs.clear();
        for (double q : in.dischargeDisplay) in.dischargeCfs.push_back(q * kCfsPerCubicMetrePerSecond);
        // When the splitter is off, the working flow is 0 rather than the converted sentinel.
        in.diverterMaxFlowCfs = in.splitterOn ? raw.diverterMaxFlow * kCfsPerCubicMetrePerSecond : 0.0;
        in.dryWeatherFlowCfs = raw.dryWeatherFlow * kCfsPerCubicMetrePerSecond;
        in.peakIntensityInPerH = raw.peakIntensity * kInchesPerMillimetre;
    }
}

} // namespace sedsim
