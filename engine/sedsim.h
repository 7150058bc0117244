/* sedsim — the continuous-simulation engine of the separator sizing program.
 *
 * One exported routine, `sedsim`, runs a whole simulation (or a design-table pass series) for one
 * drainage site and returns. Every call starts from scratch: its whole state lives in one object
 * created for the call, so separate calls never share data.
 *
 * Binding contract of `sedsim` (kept exactly, callers flatten their project into it):
 *   - 20 texts, each a pointer to single-byte characters (not zero-terminated) immediately followed by
 *     its length in characters as a 32-bit integer passed by value; the engine reads at most that many
 *     characters and treats the text as blank-padded.
 *   - then 17 numbers or arrays, each passed by reference (32-bit values).
 *   - Arguments 31-35 (and the texts) are converted in place during the run and hold the caller's
 *     values again on return; 36 and 37 receive the per-model results.
 *   - The routine never throws and never ends the host process. Its two failures ("File Error") are
 *     reported through the host callbacks below, or on standard error when no host is registered.
 *   - The host may stop a call under way (SedsimHost.cancel_requested). A cancelled call returns
 *     within a few milliseconds, shows no "File Error", closes its progress window and leaves none of
 *     its output files: the report file, "temp.tsf" and "rain.tsf" beside it and, in design-table
 *     mode, the design-table file are removed (an earlier call's files of those names included, as a
 *     completed call would have replaced them). Arguments 36 and 37 are left as passed; the others
 *     hold the caller's values again, as after any call.
 */
#ifndef SEDSIM_H
#define SEDSIM_H

#include <stdint.h>

#if defined(_WIN32)
#define SEDSIM_API __declspec(dllexport)
#else
#define SEDSIM_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Array lengths the caller must provide (at least). */
#define SEDSIM_SITE_PARAMETER_COUNT 13    /* argument 22 */
#define SEDSIM_INTEGER_PARAMETER_COUNT 14 /* argument 23 */
#define SEDSIM_LOADING_PARAMETER_COUNT 11 /* argument 26 */
#define SEDSIM_MAX_PARTICLES 30           /* arguments 27-30 */
#define SEDSIM_MAX_STORAGE_POINTS 20      /* arguments 31-32 */
#define SEDSIM_MAX_MODELS 12              /* arguments 36-37 */

SEDSIM_API void sedsim(char* RainfallFilePath, int32_t RainfallFilePathLength,       /*  1 */
                       char* ReportFilePath, int32_t ReportFilePathLength,           /*  2 */
                       char* DesignTableFilePath, int32_t DesignTableFilePathLength, /*  3 */
                       char* RainfallFileName, int32_t RainfallFileNameLength,       /*  4 */
                       char* Distributor, int32_t DistributorLength,                 /*  5 */
                       char* BrandName, int32_t BrandNameLength,                     /*  6 */
                       char* Edition, int32_t EditionLength,                         /*  7 */
                       char* VersionText, int32_t VersionTextLength,                 /*  8 */
                       char* Region, int32_t RegionLength,                           /*  9 */
                       char* Units, int32_t UnitsLength,                             /* 10 */
                       char* ProjectName, int32_t ProjectNameLength,                 /* 11 */
                       char* ProjectNumber, int32_t ProjectNumberLength,             /* 12 */
                       char* ProjectLocation, int32_t ProjectLocationLength,         /* 13 */
                       char* DesignerCompany, int32_t DesignerCompanyLength,         /* 14 */
                       char* DesignerContact, int32_t DesignerContactLength,         /* 15 */
                       char* ProjectDate, int32_t ProjectDateLength,                 /* 16 */
                       char* DesignNotes, int32_t DesignNotesLength,                 /* 17 */
                       char* StationLocation, int32_t StationLocationLength,         /* 18 */
                       char* Latitude, int32_t LatitudeLength,                       /* 19 */
                       char* Longitude, int32_t LongitudeLength,                     /* 20 */
                       float* Elevation,           /* 21: station elevation, ft (echoed only) */
                       float* SiteParameters,      /* 22: REAL[13] */
                       int32_t* IntegerParameters, /* 23: INTEGER[14] */
                       int32_t* ParticleCount,     /* 24: rows used in 27-30 */
                       int32_t* StoragePointCount, /* 25: points used in 31-32 */
                       float* LoadingParameters,   /* 26: REAL[11] */
                       float* SpecificGravity,     /* 27: per particle class, - */
                       float* ParticleSize,        /* 28: per particle class, um */
                       float* ParticlePercent,     /* 29: per particle class, % of mass */
                       float* SettlingVelocity,    /* 30: computed per class during the run, restored on return */
                       float* Storage,             /* 31: ac-ft (US) or ha-m (metric) per point */
                       float* Discharge,           /* 32: cfs (US) or m3/s (metric) per point */
                       float* DiverterMaxFlow,     /* 33: cfs or m3/s; >= 9999999 means no splitter */
                       float* DryWeatherFlow,      /* 34: cfs or m3/s */
                       float* PeakIntensity,       /* 35: in/h or mm/h; 0 = simulate the rainfall file */
                       float* RunoffTreated,       /* 36: out, % of runoff volume treated per model */
                       float* ModelRemoval);       /* 37: out, overall TSS removal % per model */

/* Summary of one run that the fixed routine above cannot return: filled by `sedsim_ex`. */
typedef struct SedsimRunSummary {
    int32_t completed;               /* 1 when the run reached its end, 0 after a "File Error" or a cancel */
    double continuity_error_percent; /* water balance: 100 x (rain - runoff - evap - infil - left) / rain */
    double rainfall_volume_ft3;      /* rain over the whole area, ft3 */
    double runoff_volume_ft3;        /* runoff leaving the surface, ft3 (dry weather flow excluded) */
    double evaporation_volume_ft3;
    double infiltration_volume_ft3;
    double surface_storage_ft3;  /* water left on the surface at the end, ft3 */
    int32_t missing_value_count; /* record values coded 99999 (missing/accumulated), counted as dry */
    int32_t model_count;         /* main-line models evaluated (9 or 12) */
    int32_t oil_model_count;     /* oil/sediment-line models evaluated (0 or 7) */
    int32_t cancelled;           /* 1 when the host stopped the call (completed is then 0) */
} SedsimRunSummary;

/* The same run as `sedsim`, with the summary written to *summary when it is not null. The water balance
 * and the missing-value count describe the last pass (in design-table mode: the last area). */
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
          float* ModelRemoval, SedsimRunSummary* summary);

/* Host callbacks: how the engine shows its progress window and its modal error dialogs, and how the
 * host stops a call. All texts are zero-terminated single-byte strings valid only during the callback.
 * Any member may be null. The engine calls them from the caller's thread, inside the `sedsim` call. */
typedef struct SedsimHost {
    void* context; /* handed back to every callback */
    /* Opens the modeless progress window: window title ("Hydrology & TSS Simulation"), the centred
     * title text, the left and right labels, and the bar's range. */
    void (*progress_open)(void* context, const char* window_title, const char* title_text, const char* left_label,
                          const char* right_label, int32_t range_min, int32_t range_max);
    /* Updates the window: title text, caption, value text and bar position. */
    void (*progress_update)(void* context, const char* title_text, const char* caption, const char* value_text,
                            int32_t position);
    void (*progress_close)(void* context);
    /* A modal error dialog with one button (title "File Error", button "Close"). */
    void (*error_dialog)(void* context, const char* title, const char* text, const char* button);
    /* Asked often while the call runs (between days of record, and every few milliseconds while the
     * caller's thread waits for the design-table passes of other threads); nonzero stops the call,
     * on every thread, as the file comment says. A host whose stop comes from another thread or a
     * signal handler sets a flag there and returns it here. */
    int32_t (*cancel_requested)(void* context);
    /* Threads that run the design-table passes, the caller's counted (not a callback); the table is
     * the same for any count. 0: as many as the CPUs this process may use. */
    int32_t worker_threads;
} SedsimHost;

/* Registers the host (copied); null restores the default: no progress, errors on standard error as
 * "title: text". */
SEDSIM_API void sedsim_set_host(const SedsimHost* host);

#ifdef __cplusplus
}
#endif

#endif /* SEDSIM_H */
