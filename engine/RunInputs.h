// The inputs of one engine call, normalised: working values in US customary units (acres, feet, inches,
// seconds, cfs) for the computation, display values in the caller's unit system for the report.
#ifndef SEDSIM_RUN_INPUTS_H
#define SEDSIM_RUN_INPUTS_H

#include <string>
#include <vector>

namespace sedsim {

// Every conversion factor of the entry, in one place.
namespace units {
constexpr double kHectaresPerAcre = 0.40469446;          // ha/ac (display copies of a US run)
constexpr double kMetresPerFoot = 0.3048;                // m/ft
constexpr double kMillimetresPerInch = 25.4;             // mm/in
constexpr double kCubicMetresPerSecondPerCfs = 0.028;    // m3/s per cfs (the engine's own rounding)
constexpr double kSandMetricPerUs = 2.510536;            // tonne/ha per ton/ac (display of the sanding load)
constexpr double kAcresPerHectare = 2.471;               // ac/ha
constexpr double kFeetPerMetre = 3.2808399;              // ft/m
constexpr double kInchesPerMillimetre = 0.03937008;      // in/mm
constexpr double kSandUsPerMetric = 0.39832133;          // ton/ac per tonne/ha
constexpr double kCfsPerCubicMetrePerSecond = 35.714283; // cfs per m3/s (1 / 0.028)
constexpr double kAcreFeetPerHectareMetre = 8.130081;    // ac-ft per ha-m
constexpr double kNoSplitter = 9999999.0;                // DiverterMaxFlow at or above this: no flow splitter
constexpr double kSquareFeetPerAcre = 43560.0;           // ft2/ac
} // namespace units

// Site parameters (argument 22) in one unit system.
struct SiteParameters {
    double totalArea = 0;             // ac (working) or ha (metric display)
    double imperviousnessPercent = 0; // %
    double width = 0;                 // ft or m
    double impDepressionStorage = 0;  // in or mm
    double pervDepressionStorage = 0; // in or mm
    double slopePercent = 0;          // %
    double maxInfiltration = 0;       // in/h or mm/h
    double minInfiltration = 0;       // in/h or mm/h
    double decayRatePerS = 0;         // 1/s
    double regenerationRatePerS = 0;  // 1/s
    double evaporation = 0;           // in/day or mm/day
    double pervManningN = 0;          // -
    double impManningN = 0;           // -
};

// Integer parameters (argument 23).
struct IntegerParameters {
    int loadingMethod = 0;     // 0 build-up/wash-off, 1 EMC, 2 power wash-off, 3 mixed
    int flocculation = 0;      // 1 = on
    int maintenanceMonths = 0; // months between clean-outs
    int psdCount = 0;          // stormwater particle rows (the rest are winter sand)
    int startYear = 0;
    int endYear = 0;
    int sandStartMonth = 0; // 1-12, 0 = none
    int sandEndMonth = 0;
    int frozenStartMonth = 0;
    int frozenEndMonth = 0;
    int annualResults = 0;   // 1 = per-year tables
    int designTableMode = 0; // 1 = design-table mode
    int powerWinterStartMonth = 0;
    int powerWinterEndMonth = 0;
};

// Loading parameters (argument 26).
struct LoadingParameters {
    double availabilityA = 0;
    double availabilityB = 0;
    double availabilityC = 0;
    double availabilitySizeUm = 0;   // um
    double emcMgL = 0;               // mg/l
    double buildupEmcMgL = 0;        // target EMC, mg/l
    double buildupPowerPerDay = 0;   // 1/day
    double washoffExponentPerMm = 0; // 1/mm
    double powerWashoffFactor = 0;
    double powerWashoffExponent = 0;
    double sandLoad = 0; // ton/ac (working) or tonne/ha (metric display)
};

// One particle class as passed (arguments 27-29).
struct ParticleClass {
    double specificGravity = 0; // -
    double diameterUm = 0;      // um
    double percent = 0;         // % of the mass
};

// Every input of one call after unit normalisation.
struct RunInputs {
    bool us = false; // Units = "US"
    std::string rainfallFilePath, reportFilePath, designTableFilePath, rainfallFileName, distributor, brandName,
        edition, versionText, region, unitsText, projectName, projectNumber, projectLocation, designerCompany,
        designerContact, projectDate, designNotes, stationLocation, latitude, longitude;
    double elevationFt = 0; // ft, echoed

    SiteParameters site;        // working, US units
    SiteParameters siteDisplay; // caller's units
    IntegerParameters integers;
    LoadingParameters loading;            // working (sand load ton/ac)
    LoadingParameters loadingDisplay;     // caller's units
    std::vector<ParticleClass> particles; // ParticleCount rows

    std::vector<double> storageAcFt;      // working, ac-ft per point
    std::vector<double> dischargeCfs;     // working, cfs per point
    std::vector<double> storageDisplay;   // caller's unit (ac-ft or ha-m)
    std::vector<double> dischargeDisplay; // caller's unit (cfs or m3/s)
    bool splitterOn = false;
    double diverterMaxFlowCfs = 0;     // working, cfs (only when splitterOn)
    double diverterMaxFlowDisplay = 0; // caller's unit
    double dryWeatherFlowCfs = 0;      // working, cfs
    double dryWeatherFlowDisplay = 0;  // caller's unit
    double peakIntensityInPerH = 0;    // working, in/h; 0 = simulate the record
    double peakIntensityDisplay = 0;   // caller's unit
};

// Raw argument values as passed (the numbers of arguments 21-35).
struct RawArguments {
    float elevation = 0;
    const float* siteParameters = nullptr;  // [13]
    const int* integerParameters = nullptr; // [14]
    int particleCount = 0;
    int storagePointCount = 0;
    const float* loadingParameters = nullptr; // [11]
    const float* specificGravity = nullptr;
    const float* particleSize = nullptr;
    const float* particlePercent = nullptr;
    const float* storage = nullptr;
    const float* discharge = nullptr;
    float diverterMaxFlow = 0;
    float dryWeatherFlow = 0;
    float peakIntensity = 0;
};

// Normalises the numeric arguments into working (US) and display values with the entry's factors.
// `inputs.us` and the texts must already be set. Negative counts read as 0; counts above the array
// limits of the C header are capped there. Never fails.
void normaliseUnits(const RawArguments& raw, RunInputs& inputs);

} // namespace sedsim

#endif
