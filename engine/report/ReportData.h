// Everything the report file prints, filled by the driver after the last pass and handed to
// ReportWriter.
//
// Units: "display" values are in the run's unit system as the caller sees it (the metric copies for a
// metric run, the inputs as passed for a US run), and the writer prints them unchanged with the unit
// word of `units`. The exceptions are named on their fields: settling velocities (always m/s, the writer
// converts for US reports), the rainfall statistics (inches, the writer converts for metric reports) and
// the water balance (working units).
#ifndef SEDSIM_REPORT_REPORTDATA_H
#define SEDSIM_REPORT_REPORTDATA_H

#include "engine/report/AnnualResults.h"
#include "engine/report/RainfallStatistics.h"
#include "engine/report/UnitWords.h"
#include "engine/report/WaterBalance.h"

#include <optional>
#include <string>
#include <vector>

namespace sedsim::report {

// Texts of the title, the project heading and the station block, as passed by the caller (single-byte
// text; trailing blanks are printed as given).
struct ReportHeading {
    std::string brandName;   // device word of sentences and headings
    std::string edition;     // second word of the title line
    std::string versionText; // last part of the title line
    std::string region;      // "Country "
    std::string projectDate;
    std::string projectNumber;
    std::string projectName;
    std::string projectLocation;
    std::string designerCompany;
    std::string designerContact;
    std::string designNotes; // may hold several lines (CR LF, LF or CR); each printed from column 5
    std::string stationLocation;
    std::string rainfallFileName;
    std::string latitude;
    std::string longitude;
    double elevation = 0.0; // display length: ft (US) or m (metric, = ft x 0.3048)
    int startYear = 0;      // `StartYear` of the record as passed
    int endYear = 0;        // `EndYear` of the record as passed
};

// Site, infiltration and evaporation inputs (display values).
struct SiteInputs {
    double totalArea = 0.0;             // ac or ha
    double imperviousnessPercent = 0.0; // %
    double width = 0.0;                 // overland flow width, ft or m
    double slopePercent = 0.0;          // %
    double impDepressionStorage = 0.0;  // in or mm
    double pervDepressionStorage = 0.0; // in or mm
    double impManningN = 0.0;           // -
    double pervManningN = 0.0;          // -
    double maxInfiltration = 0.0;       // in/h or mm/h
    double minInfiltration = 0.0;       // in/h or mm/h
    double decayRate = 0.0;             // 1/s
    double regenerationRate = 0.0;      // 1/s
    double evaporation = 0.0;           // in/day or mm/day
};

struct StoragePoint {
    double storage = 0.0;   // ac-ft or ha-m
    double discharge = 0.0; // cfs or m3/s
};

// Loading inputs (display values; the block printed depends on `method`).
struct LoadingInputs {
    int method = 0;                    // 0 build-up/wash-off, 1 EMC, 2 power wash-off, 3 both by month
    double emc = 0.0;                  // mg/l (method 1)
    double buildupEmc = 0.0;           // target EMC, mg/l (methods 0, 3)
    double buildupPower = 0.0;         // "Buildup Exponent" (methods 0, 3)
    double washoffExponent = 0.0;      // "Washoff Exponent" (methods 0, 3)
    double powerWashoffFactor = 0.0;   // methods 2, 3
    double powerWashoffExponent = 0.0; // methods 2, 3
    double availabilityA = 0.0;
    double availabilityB = 0.0;
    double availabilityC = 0.0;
    double availabilitySizeUm = 0.0; // um
    int powerWinterStartMonth = 0;   // 1-12 (method 3)
    int powerWinterEndMonth = 0;     // 1-12 (method 3)
};

// One row of a particle size distribution table.
struct ParticleRow {
    double diameterUm = 0.0;          // um
    double percent = 0.0;             // % of the mass
    double specificGravity = 0.0;     // -
    double settlingVelocityMps = 0.0; // m/s as the engine computed it (US reports print x 3.2808399 ft/s)
};

struct SandingInputs {
    double sandLoad = 0.0;              // display load (" tonne/ac" / " ton/ac  " word)
    int startMonth = 0;                 // 1-12
    int endMonth = 0;                   // 1-12
    double winterPrecipitation = 0.0;   // average over the sanding period, in or mm
    double concentrationMgL = 0.0;      // mg/l
    std::vector<ParticleRow> particles; // the winter-sand classes
};

// Removal of one model split at one of the table's flow rates Q_i (kg).
struct RemovalSplit {
    double removedUpToKg = 0.0;  // TSS mass removed from flows up to Q_i
    double removedAboveKg = 0.0; // TSS mass removed from flows above Q_i
    double totalMassKg = 0.0;    // the model's total TSS mass
};

struct ModelResult {
    std::string name;                        // catalogue name, e.g. "BRX 300" (printed as a 9-character field)
    double treatedFlow = 0.0;                // Qmax in the display flow unit: m3/s (L/s x 0.001) or cfs
    double runoffTreatedPercent = 0.0;       // %
    double tankRemovalPercent = 0.0;         // %
    double overallRemovalPercent = 0.0;      // %
    std::vector<RemovalSplit> removalByRate; // one per entry of LineResults::rateFlows
};

// Hydrology table row at flow rate Q_i (volumes in the display volume unit: m3 or ft3).
struct HydrologyRow {
    double treatedVolume = 0.0; // volume carried by flows up to Q_i
    double overVolume = 0.0;    // volume above Q_i
    double totalVolume = 0.0;   // all volume; "% Treated" is printed as 100 x treated / total (0 if 0)
};

// Pollutograph row at flow rate Q_i (masses in kg).
struct PollutographRow {
    double massUpToKg = 0.0;  // TSS mass carried by flows up to Q_i
    double massAboveKg = 0.0; // TSS mass carried above Q_i
    double totalMassKg = 0.0; // all TSS mass; the last column is 100 x up-to / total (0 if 0)
};

// Results of one product line: blocks 18 to 21 of the report (the main line), or their repeat for the
// oil/sediment line.
struct LineResults {
    std::string markerCode;                    // "" for the main line; the family code ("QLT") for the oil line
    double averageEmcMgL = 0.0;                // "Average Event Mean Concentration for TSS (mg/l) = "
    std::vector<ModelResult> models;           // catalogue order (12, 9 or 7)
    std::vector<double> rateFlows;             // the table's flow rates Q_i in the display flow unit (30 rows)
    std::vector<HydrologyRow> hydrology;       // one per rate flow
    std::vector<PollutographRow> pollutograph; // one per rate flow
};

struct ReportData {
    UnitSystem units = UnitSystem::Metric;
    ReportHeading heading;
    std::optional<double> constantIntensity; // in/h or mm/h; set when a constant intensity was simulated
    SiteInputs site;
    int frozenStartMonth = 0; // 1-12, 0 = no frozen-ground months
    int frozenEndMonth = 0;
    double dryWeatherFlow = 0.0;            // cfs or m3/s; the block prints when > 0
    std::optional<double> diverterMaxFlow;  // cfs or m3/s; set when the flow splitter is on
    int maintenanceMonths = 0;              // the block prints when > 0
    std::vector<StoragePoint> storageCurve; // empty = no upstream storage
    LoadingInputs loading;
    std::vector<ParticleRow> stormwaterParticles;
    bool flocculation = false;
    std::optional<SandingInputs> sanding; // set when winter sanding was simulated

    RainfallStatistics rainfall; // working units (in); the writer converts to mm when metric
    WaterBalance waterBalance;   // working units

    bool annualResults = false; // print the annual tables (`AnnualResults` = 1)
    AnnualResults annual;       // main-line models, same order as mainLine.models

    LineResults mainLine;
    std::optional<LineResults> oilLine; // set when the oil/sediment line was evaluated
};

} // namespace sedsim::report

#endif
