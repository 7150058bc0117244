#pragma once
// The open project: every input of one drainage site, the installation-derived values that the engine
// and the reports need, and the results of the last run.
//
// A Project is a plain value owned by its caller (the desktop program holds one, the command line one
// per command, tests their own) and passed by reference; there is no process-wide instance.
//
// Units: values are stored in the unit system named by `Units` ("Metric" or "US"); flows are stored in
// the internal flow unit (m3/s in Metric, cfs in US). Arrays are indexed from 0: the project file's
// "entry i" (1-based) is index i - 1 here (so Storage[0], Discharge[0] is the (0,0) point).
#include <QString>

#include <array>
#include <cstdint>

namespace tarnsize {

constexpr int kMaxParticleRows = 30;      // PSD rows + sanding rows
constexpr int kMaxStoragePoints = 20;     // storage-discharge points, the (0,0) point included
constexpr int kMaxMainModels = 12;        // main-line catalogue size (9 used for "Asia")
constexpr int kOilModelCount = 7;         // oil-line catalogue size
constexpr float kNoDiverter = 9999999.0f; // DiverterMaxFlow at or above this: no upstream diverter
constexpr int kMonthsPerYear = 12;        // month fields hold 1 to 12, 0 = none
// Characters a text of the project keeps: the notes box holds 300; a name, number, location, company,
// contact, date or station text is one line of a form or a report heading.
constexpr int kMaxNotesChars = 300;
constexpr int kMaxProjectTextChars = 255;

inline const QString kObjectiveNone = QStringLiteral("None");
inline const QString kObjectiveRunoffVolume = QStringLiteral("Runoff Volume %");

struct Project {
    // --- Installation and edition (set at start-up and by opening a project) ---
    QString InstallFolder;       // installation folder ("/" separated); "" means: no working files to delete
    QString RainfallFilePath;    // InstallFolder + "/Rainfall/" + stem + ".ndc"; "" when no station is chosen
    QString ReportFilePath;      // InstallFolder + "/Rainfall/temp.out", the engine's report file
    QString DesignTableFilePath; // InstallFolder + "/" + StationCode + StationId padded to 4 + ".tbl"
    QString RainfallFileName;    // upper-case StationCode + StationId (leading blanks removed) + ".NDC"
    QString StationKey;          // RainfallFileName without ".NDC"; "" while no station is chosen
    QString Distributor = QStringLiteral("Dostra"); // "Brennex", "Pellory", "Quarnell" or "Dostra"
    QString BrandName = QStringLiteral("Kavelint"); // "Brennex", "Zumbrit" or "Kavelint"
    QString Edition = QStringLiteral("CD");         // edition code; always "CD"
    QString VersionText;                            // "major.minor.revision"
    QString OutputFilePath;                         // detailed output file; "" for a new project

    // --- Regional ---
    QString Units = QStringLiteral("US"); // "Metric" or "US"
    QString PreviousUnits =
        QStringLiteral("US"); // unit system the stored values are in (equals Units after ApplyUnits)
    QString Region;           // "Asia", "Australia", "Canada", "Europe", "United States"

    // --- Project details and water quality objective ---
    QString ProjectName, ProjectNumber, ProjectLocation;
    QString DesignerCompany, DesignerContact;
    QString ProjectDate;                            // free text
    QString DesignNotes;                            // at most 300 characters
    float TargetTss = 1.0f;                         // %, required average annual TSS removal, 1 to 100
    QString OptionalObjectiveType = kObjectiveNone; // "None" or "Runoff Volume %"
    float OptionalObjectiveValue = 0.0f;            // %, required share of runoff treated; 0 for "None"
    int32_t AnnualResults = 0;                      // 1 asks the engine for results per year

    // --- Rainfall station ---
    QString StationLocation, StationState, StationCode, StationId;
    QString Latitude, Longitude;        // text before / after the comma of the coordinates, trimmed
    QString ElevationText;              // elevation in feet (both unit systems)
    float Elevation = 0.0f;             // ft
    int32_t StartYear = 0, EndYear = 0; // first and last year of the record
    QString StationStateFilter = QStringLiteral(" All");
    int32_t StationRow = 0;     // 1-based grid row last selected; -1 after a station is removed
    float PeakIntensity = 0.0f; // mm/h or in/hr; 0 = the rainfall file is simulated

    // --- Site ---
    float TotalArea = 0.0f;                           // ha / ac
    float Imperviousness = 0.0f;                      // %, 0 to 100
    float ImperviousFraction = 0.0f;                  // Imperviousness / 100
    float ImperviousArea = 0.0f;                      // TotalArea x ImperviousFraction, ha / ac
    float MaxConveyedFlow = 0.0f;                     // internal flow unit
    float Width = 0.0f;                               // m / ft
    float Slope = 2.0f;                               // %
    float ImpDepressionStorage = 0.02f;               // mm / in
    float PervDepressionStorage = 0.2f;               // mm / in
    float ImpManningN = 0.015f;                       // -
    float PervManningN = 0.25f;                       // -
    float MaxInfiltration = 2.44f;                    // mm/h / in/hr
    float MinInfiltration = 0.4f;                     // mm/h / in/hr
    float DecayRate = 0.00055f;                       // 1/s
    float RegenerationRate = 0.01f;                   // 1/s
    float Evaporation = 0.1f;                         // mm/day / in/day
    float DryWeatherFlow = 0.0f;                      // internal flow unit
    int32_t MaintenanceMonths = 12;                   // months
    int32_t FrozenStartMonth = 0, FrozenEndMonth = 0; // 1..12, 0 = none

    // --- Attenuation (upstream storage) ---
    int32_t StoragePointCount = 1;                    // 1 to 20; 1 = only the (0,0) point
    std::array<float, kMaxStoragePoints> Storage{};   // ha-m (Metric), cu-m (Metric, "Australia"), ac-ft (US)
    std::array<float, kMaxStoragePoints> Discharge{}; // internal flow unit
    float DiverterMaxFlow = kNoDiverter;              // internal flow unit; 9999999 or more = no diverter

    // --- Particles: PSD rows 0 .. PsdCount-1, sanding rows after them ---
    QString PsdName;
    int16_t PsdIndex = 7; // PSD code (see the PSD library)
    int32_t PsdCount = 0;
    int32_t SandPsdCount = 0;                               // PsdCount + SandPsdCount <= 30
    int32_t ParticleCount = 0;                              // rows passed to the engine
    std::array<float, kMaxParticleRows> ParticleSize{};     // um
    std::array<float, kMaxParticleRows> ParticlePercent{};  // % of mass
    std::array<float, kMaxParticleRows> SpecificGravity{};  // -
    std::array<float, kMaxParticleRows> SettlingVelocity{}; // m/s (Metric) or ft/s (US)
    std::array<float, kMaxParticleRows> SandSize{};         // um, sanding grid copy (index 0 = first sand row)
    std::array<float, kMaxParticleRows> SandPercent{};      // %
    std::array<float, kMaxParticleRows> SandGravity{};      // -
    int32_t Flocculation = 1;

    // --- TSS loading ---
    int32_t LoadingMethod = 0; // 0 buildup/washoff, 1 EMC, 2 power washoff, 3 power washoff (winter only)
    int16_t LoadingOption = 0; // same codes as LoadingMethod
    float BuildupPower = 0.4f;
    float WashoffExponent = 0.2f;
    float BuildupEmc = 125.0f; // mg/L
    float AvailabilityA = 0.057f;
    float AvailabilityB = 0.04f;
    float AvailabilityC = 1.1f;
    float AvailabilitySize = 400.0f; // um
    float Emc = 125.0f;              // mg/L
    float PowerWashoffFactor = 0.08f;
    float PowerWashoffExponent = 1.15f;
    int32_t PowerWinterStartMonth = 0, PowerWinterEndMonth = 0;

    // --- Road sanding ---
    float SandLoad = 0.0f; // tonne/ha (Metric) or ton/ac (US)
    int32_t SandStartMonth = 0, SandEndMonth = 0;

    // --- Run settings and results ---
    int32_t DesignTableMode = 0; // 0 for an ordinary run
    int32_t ModelCount = 0;      // main-line models of the current catalogue (12, or 9 for "Asia")
    std::array<QString, kMaxMainModels> ModelNames;
    std::array<float, kMaxMainModels> ModelRemoval{};  // % TSS removal per main-line model
    std::array<float, kMaxMainModels> RunoffTreated{}; // % of runoff volume treated per main-line model
    std::array<QString, kOilModelCount> OilModelNames{
        QStringLiteral("QLT 300"),  QStringLiteral("QLT 750"),  QStringLiteral("QLT 2000"), QStringLiteral("QLT 4000"),
        QStringLiteral("QLT 6000"), QStringLiteral("QLT 9000"), QStringLiteral("QLT 14000")};
    std::array<float, kOilModelCount> OilModelRemoval{};
    std::array<float, kOilModelCount> OilRunoffTreated{};
    int32_t RecommendedModel = -1;    // 1-based, -1 = none
    int32_t RecommendedOilModel = -1; // 1-based, -1 = none
    bool ResultsAvailable = false;
    float ContinuityError = 0.0f; // %, the last run's water balance error (rain not accounted for)
    int16_t SecondRangeStart = 0; // model number starting the reports' second model range

    // While true (a project file is being applied), ClearResults() does nothing.
    bool SuspendResultClearing = false;

    friend bool operator==(const Project&, const Project&) = default;
};

// The three parameter arrays handed to the engine, filled from the project (FillEngineParameters).
struct EngineParameters {
    // 1 LoadingMethod, 2 Flocculation, 3 MaintenanceMonths, 4 PsdCount, 5 StartYear, 6 EndYear,
    // 7 SandStartMonth, 8 SandEndMonth, 9 FrozenStartMonth, 10 FrozenEndMonth, 11 AnnualResults,
    // 12 DesignTableMode, 13 PowerWinterStartMonth, 14 PowerWinterEndMonth
    std::array<int32_t, 14> integers{};
    // 1 TotalArea, 2 Imperviousness (%), 3 Width, 4 ImpDepressionStorage, 5 PervDepressionStorage, 6 Slope,
    // 7 MaxInfiltration, 8 MinInfiltration, 9 DecayRate, 10 RegenerationRate, 11 Evaporation,
    // 12 PervManningN, 13 ImpManningN
    std::array<float, 13> site{};
    // 1 AvailabilityA, 2 AvailabilityB, 3 AvailabilityC, 4 AvailabilitySize, 5 Emc, 6 BuildupEmc,
    // 7 BuildupPower, 8 WashoffExponent, 9 PowerWashoffFactor, 10 PowerWashoffExponent, 11 SandLoad
    std::array<float, 11> loading{};
};

} // namespace tarnsize
