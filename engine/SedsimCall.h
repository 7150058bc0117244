// The boundary between the C routine and the engine. The C header declares a routine named `sedsim`,
// which clashes with the engine's namespace of the same name, so the two meet only through this
// header, which declares neither.
#ifndef SEDSIM_SEDSIM_CALL_H
#define SEDSIM_SEDSIM_CALL_H

#include <cstdint>

namespace sedsim_entry {

// The host callbacks, member for member as the C header's SedsimHost.
struct HostCallbacks {
    void* context = nullptr;
    void (*progress_open)(void*, const char*, const char*, const char*, const char*, int32_t, int32_t) = nullptr;
    void (*progress_update)(void*, const char*, const char*, const char*, int32_t) = nullptr;
    void (*progress_close)(void*) = nullptr;
    void (*error_dialog)(void*, const char*, const char*, const char*) = nullptr;
    int32_t (*cancel_requested)(void*) = nullptr;
    int32_t worker_threads = 0; // 0: the CPUs the process may use
};

// The 20 texts in argument order.
enum TextIndex {
    kRainfallFilePath,
    kReportFilePath,
    kDesignTableFilePath,
    kRainfallFileName,
    kDistributor,
    kBrandName,
    kEdition,
    kVersionText,
    kRegion,
    kUnits,
    kProjectName,
    kProjectNumber,
    kProjectLocation,
    kDesignerCompany,
    kDesignerContact,
    kProjectDate,
    kDesignNotes,
    kStationLocation,
    kLatitude,
    kLongitude,
    kTextCount
};

struct TextArgument {
    const char* data = nullptr; // single-byte text, not zero-terminated (null reads as blank)
    int32_t length = 0;         // characters
};

// Every argument of one call (numbers as passed, in the caller's units).
struct CallArguments {
    TextArgument texts[kTextCount];
    float elevationFt = 0;                      // 21
    const float* siteParameters = nullptr;      // 22: [13]
    const int32_t* integerParameters = nullptr; // 23: [14]
    int32_t particleCount = 0;                  // 24
    int32_t storagePointCount = 0;              // 25
    const float* loadingParameters = nullptr;   // 26: [11]
    const float* specificGravity = nullptr;     // 27
    const float* particleSize = nullptr;        // 28: um
    const float* particlePercent = nullptr;     // 29: %
    const float* storage = nullptr;             // 31: ac-ft or ha-m
    const float* discharge = nullptr;           // 32: cfs or m3/s
    float diverterMaxFlow = 0;                  // 33: cfs or m3/s
    float dryWeatherFlow = 0;                   // 34: cfs or m3/s
    float peakIntensity = 0;                    // 35: in/h or mm/h
};

// What one call reports besides the two result arrays.
struct CallSummary {
    bool completed = false;
    bool cancelled = false;            // the host stopped the call
    double continuityErrorPercent = 0; // 100 x (rain - runoff - evap - infil - left) / rain
    double rainfallFt3 = 0, runoffFt3 = 0, evaporationFt3 = 0, infiltrationFt3 = 0, surfaceStorageFt3 = 0;
    int32_t missingValueCount = 0; // 99999 values met (counted as dry)
    int32_t modelCount = 0;        // main-line models evaluated
    int32_t oilModelCount = 0;     // oil/sediment-line models evaluated
};

// Runs one call. `runoffTreated` and `modelRemoval` (12 entries each) receive the results of the
// evaluated main-line models; other entries are left as passed. Failures are shown through the host
// ("File Error") and leave `completed` false; a call the host cancelled shows nothing and sets
// `cancelled`. Never throws.
CallSummary runCall(const CallArguments& args, float* runoffTreated, float* modelRemoval);

// Registers the host callbacks (copied); null restores the default (no progress, errors on stderr).
void registerHost(const HostCallbacks* host);

} // namespace sedsim_entry

#endif
