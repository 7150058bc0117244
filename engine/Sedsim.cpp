// The exported C routines: thin wrappers that flatten the arguments, keep the caller's values safe and
// never let an exception out.
#include "engine/sedsim.h"

#include "engine/SedsimCall.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

namespace {

using sedsim_entry::CallArguments;
using sedsim_entry::CallSummary;

// Saves the arguments the engine must hand back unchanged (the texts with `Units`, and arguments 30-35)
// and writes them back when the call ends, whatever happened inside.
class ArgumentGuard {
public:
    ArgumentGuard(char** texts, const int32_t* lengths, float* settlingVelocity, int32_t particleCount, float* storage,
                  float* discharge, int32_t pointCount, float* diverter, float* dwf, float* peak)
        : velocity_(settlingVelocity), storage_(storage), discharge_(discharge), diverter_(diverter), dwf_(dwf),
          peak_(peak) {
        for (int t = 0; t < sedsim_entry::kTextCount; ++t) {
            texts_[t] = texts[t];
            if (texts[t] && lengths[t] > 0) savedTexts_[t].assign(texts[t], texts[t] + lengths[t]);
        }
        if (velocity_ && particleCount > 0)
            savedVelocity_.assign(velocity_, velocity_ + std::min<int32_t>(particleCount, SEDSIM_MAX_PARTICLES));
        const int32_t points = std::min<int32_t>(std::max<int32_t>(pointCount, 0), SEDSIM_MAX_STORAGE_POINTS);
        if (storage_) savedStorage_.assign(storage_, storage_ + points);
        if (discharge_) savedDischarge_.assign(discharge_, discharge_ + points);
        if (diverter_) savedDiverter_ = *diverter_;
        if (dwf_) savedDwf_ = *dwf_;
        if (peak_) savedPeak_ = *peak_;
    }
    // Writes back only what differs: an argument the run left alone may sit in the caller's read-only
    // memory (constant texts and tables of a C caller).
    ~ArgumentGuard() {
        for (int t = 0; t < sedsim_entry::kTextCount; ++t) restore(texts_[t], savedTexts_[t]);
        restore(velocity_, savedVelocity_);
        restore(storage_, savedStorage_);
        restore(discharge_, savedDischarge_);
        restore(diverter_, savedDiverter_);
        restore(dwf_, savedDwf_);
        restore(peak_, savedPeak_);
    }
    ArgumentGuard(const ArgumentGuard&) = delete;
    ArgumentGuard& operator=(const ArgumentGuard&) = delete;

private:
    template <typename T>
    static void restore(T* target, const std::vector<T>& saved) {
        if (target && !saved.empty() && std::memcmp(target, saved.data(), saved.size() * sizeof(T)) != 0)
            std::memcpy(target, saved.data(), saved.size() * sizeof(T));
    }
    static void restore(float* target, float saved) {
        if (target && std::memcmp(target, &saved, sizeof saved) != 0) *target = saved;
    }

    char* texts_[sedsim_entry::kTextCount];
    std::vector<char> savedTexts_[sedsim_entry::kTextCount];
    float* velocity_;
    float* storage_;
    float* discharge_;
    float* diverter_;
    float* dwf_;
    float* peak_;
    std::vector<float> savedVelocity_, savedStorage_, savedDischarge_;
    float savedDiverter_ = 0, savedDwf_ = 0, savedPeak_ = 0;
};

void runGuarded(char** texts, const int32_t* lengths, float* Elevation, float* SiteParameters,
                int32_t* IntegerParameters, int32_t* ParticleCount, int32_t* StoragePointCount,
                float* LoadingParameters, float* SpecificGravity, float* ParticleSize, float* ParticlePercent,
                float* SettlingVelocity, float* Storage, float* Discharge, float* DiverterMaxFlow,
                float* DryWeatherFlow, float* PeakIntensity, float* RunoffTreated, float* ModelRemoval,
                SedsimRunSummary* summary) {
    if (summary) *summary = SedsimRunSummary{};
    try {
        const int32_t particles = ParticleCount ? *ParticleCount : 0;
        const int32_t points = StoragePointCount ? *StoragePointCount : 0;
        ArgumentGuard guard(texts, lengths, SettlingVelocity, particles, Storage, Discharge, points, DiverterMaxFlow,
                            DryWeatherFlow, PeakIntensity);
        if (!SiteParameters || !IntegerParameters || !LoadingParameters || !RunoffTreated || !ModelRemoval ||
            (particles > 0 && (!SpecificGravity || !ParticleSize || !ParticlePercent)) ||
            (points > 0 && (!Storage || !Discharge))) {
            std::fprintf(stderr, "sedsim: a required argument is missing\n");
            return;
        }
        CallArguments a;
        for (int t = 0; t < sedsim_entry::kTextCount; ++t) a.texts[t] = {texts[t], lengths[t]};
        a.elevationFt = Elevation ? *Elevation : 0.0f;
        a.siteParameters = SiteParameters;
        a.integerParameters = IntegerParameters;
        a.particleCount = particles;
        a.storagePointCount = points;
        a.loadingParameters = LoadingParameters;
        a.specificGravity = SpecificGravity;
        a.particleSize = ParticleSize;
        a.particlePercent = ParticlePercent;
        a.storage = Storage;
        a.discharge = Discharge;
        a.diverterMaxFlow = DiverterMaxFlow ? *DiverterMaxFlow : 9999999.0f;
        a.dryWeatherFlow = DryWeatherFlow ? *DryWeatherFlow : 0.0f;
        a.peakIntensity = PeakIntensity ? *PeakIntensity : 0.0f;
        const CallSummary s = sedsim_entry::runCall(a, RunoffTreated, ModelRemoval);
        if (summary) {
            summary->completed = s.completed ? 1 : 0;
            summary->cancelled = s.cancelled ? 1 : 0;
            summary->continuity_error_percent = s.continuityErrorPercent;
            summary->rainfall_volume_ft3 = s.rainfallFt3;
            summary->runoff_volume_ft3 = s.runoffFt3;
            summary->evaporation_volume_ft3 = s.evaporationFt3;
            summary->infiltration_volume_ft3 = s.infiltrationFt3;
            summary->surface_storage_ft3 = s.surfaceStorageFt3;
            summary->missing_value_count = s.missingValueCount;
            summary->model_count = s.modelCount;
            summary->oil_model_count = s.oilModelCount;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sedsim: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "sedsim: unexpected failure\n");
    }
}

} // namespace

#define SEDSIM_TEXTS                                                                                                   \
    char* texts[sedsim_entry::kTextCount] = {                                                                          \
        RainfallFilePath, ReportFilePath, DesignTableFilePath, RainfallFileName, Distributor,                          \
        BrandName,        Edition,        VersionText,         Region,           Units,                                \
        ProjectName,      ProjectNumber,  ProjectLocation,     DesignerCompany,  DesignerContact,                      \
        ProjectDate,      DesignNotes,    StationLocation,     Latitude,         Longitude};                           \
    const int32_t lengths[sedsim_entry::kTextCount] = {RainfallFilePathLength,                                         \
                                                       ReportFilePathLength,                                           \
                                                       DesignTableFilePathLength,                                      \
                                                       RainfallFileNameLength,                                         \
                                                       DistributorLength,                                              \
                                                       BrandNameLength,                                                \
                                                       EditionLength,                                                  \
                                                       VersionTextLength,                                              \
                                                       RegionLength,                                                   \
                                                       UnitsLength,                                                    \
                                                       ProjectNameLength,                                              \
                                                       ProjectNumberLength,                                            \
                                                       ProjectLocationLength,                                          \
                                                       DesignerCompanyLength,                                          \
                                                       DesignerContactLength,                                          \
                                                       ProjectDateLength,                                              \
                                                       DesignNotesLength,                                              \
                                                       StationLocationLength,                                          \
                                                       LatitudeLength,                                                 \
                                                       LongitudeLength};

extern "C" {

SEDSIM_API void sedsim(char* RainfallFilePath, int32_t RainfallFilePathLength, char* ReportFilePath,
                       int32_t ReportFilePathLength, char* DesignTableFilePath, int32_t DesignTableFilePathLength,
                       char* RainfallFileName, int32_t RainfallFileNameLength, char* Distributor,
                       int32_t DistributorLength, char* BrandName, int32_t BrandNameLength, char* Edition,
                       int32_t EditionLength, char* VersionText, int32_t VersionTextLength, char* Region,
                       int32_t RegionLength, char* Units, int32_t UnitsLength, char* ProjectName,
                       int32_t ProjectNameLength, char* ProjectNumber, int32_t ProjectNumberLength,
                       char* ProjectLocation, int32_t ProjectLocationLength, char* DesignerCompany,
                       int32_t DesignerCompanyLength, char* DesignerContact, int32_t DesignerContactLength,
                       char* ProjectDate, int32_t ProjectDateLength, char* DesignNotes, int32_t DesignNotesLength,
                       char* StationLocation, int32_t StationLocationLength, char* Latitude, int32_t LatitudeLength,
                       char* Longitude, int32_t LongitudeLength, float* Elevation, float* SiteParameters,
                       int32_t* IntegerParameters, int32_t* ParticleCount, int32_t* StoragePointCount,
                       float* LoadingParameters, float* SpecificGravity, float* ParticleSize, float* ParticlePercent,
                       float* SettlingVelocity, float* Storage, float* Discharge, float* DiverterMaxFlow,
                       float* DryWeatherFlow, float* PeakIntensity, float* RunoffTreated, float* ModelRemoval) {
    SEDSIM_TEXTS
    runGuarded(texts, lengths, Elevation, SiteParameters, IntegerParameters, ParticleCount, StoragePointCount,
               LoadingParameters, SpecificGravity, ParticleSize, ParticlePercent, SettlingVelocity, Storage, Discharge,
               DiverterMaxFlow, DryWeatherFlow, PeakIntensity, RunoffTreated, ModelRemoval, nullptr);
}

SEDSIM_API void
sedsim_ex(char* RainfallFilePath, int32_t RainfallFilePathLength, char* ReportFilePath, int32_t ReportFilePathLength,
          char* DesignTableFilePath, int32_t DesignTableFilePathLength, char* RainfallFileName,
          int32_t RainfallFileNameLength, char* Distributor, int32_t DistributorLength, char* BrandName,
          int32_t BrandNameLength, char* Edition, int32_t EditionLength, char* VersionText, int32_t VersionTextLength,
          char* Region, int32_t RegionLength, char* Units, int32_t UnitsLength, char* ProjectName,
          int32_t ProjectNameLength, char* ProjectNumber, int32_t ProjectNumberLength, char* ProjectLocation,
          int32_t ProjectLocationLength, char* DesignerCompany, int32_t DesignerCompanyLength, char* DesignerContact,
          int32_t DesignerContactLength, char* ProjectDate, int32_t ProjectDateLength, char* DesignNotes,
          int32_t DesignNotesLength, char* StationLocation, int32_t StationLocationLength, char* Latitude,
          int32_t LatitudeLength, char* Longitude, int32_t LongitudeLength, float* Elevation, float* SiteParameters,
          int32_t* IntegerParameters, int32_t* ParticleCount, int32_t* StoragePointCount, float* LoadingParameters,
          float* SpecificGravity, float* ParticleSize, float* ParticlePercent, float* SettlingVelocity, float* Storage,
          float* Discharge, float* DiverterMaxFlow, float* DryWeatherFlow, float* PeakIntensity, float* RunoffTreated,
          float* ModelRemoval, SedsimRunSummary* summary) {
    SEDSIM_TEXTS
    runGuarded(texts, lengths, Elevation, SiteParameters, IntegerParameters, ParticleCount, StoragePointCount,
               LoadingParameters, SpecificGravity, ParticleSize, ParticlePercent, SettlingVelocity, Storage, Discharge,
               DiverterMaxFlow, DryWeatherFlow, PeakIntensity, RunoffTreated, ModelRemoval, summary);
}

SEDSIM_API void sedsim_set_host(const SedsimHost* host) {
    try {
        if (!host) {
            sedsim_entry::registerHost(nullptr);
            return;
        }
        sedsim_entry::HostCallbacks callbacks;
        callbacks.context = host->context;
        callbacks.progress_open = host->progress_open;
        callbacks.progress_update = host->progress_update;
        callbacks.progress_close = host->progress_close;
        callbacks.error_dialog = host->error_dialog;
        callbacks.cancel_requested = host->cancel_requested;
        callbacks.worker_threads = host->worker_threads;
        sedsim_entry::registerHost(&callbacks);
    } catch (...) {
    }
}

} // extern "C"
