#include "engine/Simulation.h"
#include "engine/EngineConstants.h"

#include "engine/Calendar.h"
#include "engine/ConstantIntensityRecord.h"
#include "engine/FlowShare.h"
#include "engine/PassState.h"
#include "engine/RainfallRecordReader.h"
#include "engine/ReportAssembly.h"
#include "engine/RunoffSurface.h"
#include "engine/SplitRecord.h"
#include "engine/StorageRouting.h"
#include "engine/SurfaceGroup.h"
#include "engine/report/AnnualResults.h"
#include "engine/report/DesignTableWriter.h"
#include "engine/report/RainfallStatistics.h"
#include "engine/report/ReportData.h"
#include "engine/report/ReportWriter.h"
#include "engine/solids/FlowRateTables.h"
#include "engine/solids/OilSedimentLine.h"
#include "engine/solids/SettlingTankBank.h"
#include "engine/solids/SettlingVelocity.h"
#include "engine/solids/TssLoading.h"
#include "tsf/TsfWriter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace sedsim {
namespace {

constexpr int64_t kQuarterHourMinutes = 15; // min
constexpr double kMinutesPerDay = 1440.0;
constexpr double kLitresPerSecondPerCfs = kLitresPerCubicFoot; // L/s per cfs (dry weather flow)
constexpr double kLitresPerCubicMetre = 1000.0;                // L/m3 (splitter limit from m3/s)
constexpr double kCfsPerLitrePerSecond = 0.035314;             // cfs per L/s (time series, rate tables)
constexpr double kFullyImpervious = 1.0;
// Steps a calibration stretch records for its replay at most (about 8 bytes each): a stretch runs at
// most 60 months, about 5 years of steps, unless no flow at all starts it.
constexpr size_t kMostReplaySteps = 1u << 20;
// Steps a design table records of one area's surface through the whole record at most (about 8 bytes
// each, about a century of record); the surfaces of a longer record are computed by each pass itself.
constexpr size_t kMostRecordedSurfaceSteps = 1u << 20;
// Bytes of recorded steps held at once by the passes under way, at most (512 MB): beyond that the
// caller's thread runs waiting passes before it records more. A 31-year table (74 areas of about 270,000
// steps) stays far below it: its passes are recorded ahead of the workers.
constexpr size_t kMostRecordedBytesHeld = size_t{1} << 29;

const char* const kTitleText = "Calculating Hydrology and TSS Removal";
const char* const kDesignTitlePrefix = "Generating Lookup Table for Areas ";
const char* const kAreasDoneCaption = "Areas done: ";
const char* const kCalibratingCaption = "Calibrating TSS EMC";
const char* const kYearCaption = "Calculating for year ";
const char* const kMonthCaption = "Calculating for month";
const char* const kFileNotFound = "Error: File not Found in Rainfall Folder";
const char* const kNotNdc = "File is not in NDC Format";

std::string f62(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%6.2f", v);
    return std::string(buf).size() > 6 ? "******" : buf;
}

// "7.40" from F6.2's "  7.40".
std::string trimmedF62(double v) {
    const std::string text = f62(v);
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// The time a design table still needs, as the progress window says it: "about 40 s left", or in
// minutes from 90 s on.
std::string timeLeftText(double seconds) {
    constexpr double kLongestInSeconds = 90;
    if (seconds < kLongestInSeconds) return "about " + std::to_string(static_cast<int>(std::ceil(seconds))) + " s left";
    return "about " + std::to_string(static_cast<int>(std::ceil(seconds / 60))) + " min left";
}

// Days a source delivers from its first day to its end (or its first error).
int64_t recordDayCount(const RainfallSource& source) {
    const std::unique_ptr<RainfallSource> copy = source.clone();
    copy->rewind();
    RainfallDay day;
    int64_t days = 0;
    while (copy->next(day) == ReadStatus::Day) ++days;
    return days;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

solids::LoadingParameters solidsLoading(const RunInputs& in) {
    solids::LoadingParameters p;
    p.method = static_cast<solids::LoadingMethod>(in.integers.loadingMethod);
    p.availability_a = in.loading.availabilityA;
    p.availability_b = in.loading.availabilityB;
    p.availability_c = in.loading.availabilityC;
    p.availability_size_um = in.loading.availabilitySizeUm;
    p.emc_mg_per_L = in.loading.emcMgL;
    p.buildup_emc_mg_per_L = in.loading.buildupEmcMgL;
    p.buildup_power_per_day = in.loading.buildupPowerPerDay;
    p.washoff_exponent_per_mm = in.loading.washoffExponentPerMm;
    p.power_washoff_factor = in.loading.powerWashoffFactor;
    p.power_washoff_exponent = in.loading.powerWashoffExponent;
    p.sand_load_tons_per_acre = in.loading.sandLoad;
    p.sand_start_month = in.integers.sandStartMonth;
    p.sand_end_month = in.integers.sandEndMonth;
    p.power_winter_start_month = in.integers.powerWinterStartMonth;
    p.power_winter_end_month = in.integers.powerWinterEndMonth;
    return p;
}

} // namespace

// The files of one call.
struct __attribute__((visibility("hidden"))) RunOutputs {
    std::unique_ptr<tsf::TsfWriter> tempTsf, rainTsf;
    report::DesignTableWriter designTable;
};

// The design-table passes as the scheduler drives them: pass k (0-based) of area k + 1. The caller's
// state runs the passes (or their calibration stretches) in order; the rest of a calibrated pass runs
// on a copy of the state taken at its calibration restart.
class __attribute__((visibility("hidden"))) Simulation::DesignPasses final : public PassSeries {
public:
    DesignPasses(Simulation& simulation, PassState& s, std::vector<SimulationResult>& results)
        : sim_(simulation), s_(s), results_(results), remainders_(results.size()), recorded_(results.size()),
          start_(std::chrono::steady_clock::now()) {
        s_.daysDone = &daysDone_;
        s_.recordDays = recordDayCount(*s_.source);
    }
    ~DesignPasses() override { s_.daysDone = nullptr; }
    DesignPasses(const DesignPasses&) = delete;
    DesignPasses& operator=(const DesignPasses&) = delete;

    PassOutcome runWhole(int k) override {
        prepare(k);
        const PassOutcome o = sim_.runPass(s_, areaAc(k), kFullyImpervious, results_[static_cast<size_t>(k)]);
        releaseSurface(k);
        return o;
    }
    PassOutcome runToCalibration(int k) override {
        prepare(k);
        s_.stopAtCalibration = true;
        const PassOutcome o = sim_.runPass(s_, areaAc(k), kFullyImpervious, results_[static_cast<size_t>(k)]);
        s_.stopAtCalibration = false;
        if (o == PassOutcome::Calibrated) {
            // The stretch's runoff goes with the remainder; the caller's state records anew next pass.
            SurfaceReplay replay = std::move(s_.replay);
            s_.replay = SurfaceReplay{};
            std::optional<PassState>& remainder = remainders_[static_cast<size_t>(k)];
            remainder.emplace(s_);
            remainder->replay = std::move(replay);
        } else {
            releaseSurface(k);
        }
        return o;
    }
    bool holdsTooMuch() const override { return bytesHeld_ > kMostRecordedBytesHeld; }
    bool waiting() override {
        if (sim_.stopRequested(true)) return true;
        reportProgress();
        return false;
    }
    PassOutcome finish(int k, bool callerThread) override {
        std::optional<PassState>& remainder = remainders_[static_cast<size_t>(k)];
        remainder->showProgress = callerThread;
        const PassOutcome o =
            sim_.runPass(*remainder, areaAc(k), kFullyImpervious, results_[static_cast<size_t>(k)], true);
        remainder.reset();
        releaseSurface(k);
        return o;
    }

    // The whole table's progress (caller's thread): the bar counts the areas done, as the days of record
    // the passes have run together make them, and the value text adds the time left at the speed so
    // far. The host hears of a change only.
    void reportProgress() {
        const int passes = static_cast<int>(results_.size());
        const int64_t total = s_.recordDays * passes;
        const int64_t done = std::min(daysDone_.load(std::memory_order_relaxed), total);
        const int position = total > 0 ? static_cast<int>(done * passes / total) : 0;
        std::string value = std::to_string(position) + " of " + std::to_string(passes);
        const double elapsedS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        if (done > 0 && done < total && elapsedS >= kLeastSecondsBeforeEstimate)
            value += ", " + timeLeftText(elapsedS * static_cast<double>(total - done) / static_cast<double>(done));
        if (position == shownPosition_ && value == shownValue_) return;
        shownPosition_ = position;
        shownValue_ = value;
        sim_.host_.updateProgress(s_.progressTitle, kAreasDoneCaption, value, position);
    }

private:
    // The time left is told once the table has run this long (s): before, the speed is not known.
    static constexpr double kLeastSecondsBeforeEstimate = 0.5;

    double areaAc(int k) const { return designTableAreaAc(k + 1, sim_.in_.us); }
    // The area of pass k; a pass after the first starts its loading again from the calibrated build-up.
    void prepare(int k) {
        if (sim_.runoffReplay_ && groupStart(k)) recordSurfaces(k);
        s_.recordedSurface = recorded_[static_cast<size_t>(k)].get();
        const double area = areaAc(k);
        s_.loading->setAreas(area, area);
        if (s_.oilLoading) s_.oilLoading->setAreas(area, area);
        if (k > 0) {
            s_.loading->startPass();
            if (s_.oilLoading) s_.oilLoading->startPass();
        }
    }

    // Groups of passes whose surfaces are recorded together, eight at a time. The first passes compute
    // their own surfaces: the workers start on them at once, while the caller's thread records the first
    // group (recording takes about as long as three passes of the smallest areas).
    static constexpr int kUnrecordedPasses = 3;
    static bool groupStart(int k) {
        return k >= kUnrecordedPasses && (k - kUnrecordedPasses) % SurfaceGroup::kMostSurfaces == 0;
    }
    // The surfaces of pass `first` and the next ones (as many as are stepped together), through the whole
    // record: their reservoir equations are solved side by side, each as its pass alone would solve it.
    void recordSurfaces(int first) {
        const int last = std::min(first + SurfaceGroup::kMostSurfaces, static_cast<int>(results_.size()));
        std::vector<RunoffSurface> surfaces;
        for (int k = first; k < last; ++k) {
            surfaces.push_back(sim_.passSurface(s_, areaAc(k), kFullyImpervious));
            if (!SurfaceGroup::canRecord(surfaces.back())) return;
        }
        const std::unique_ptr<RainfallSource> source = s_.source->clone();
        std::optional<std::vector<RecordedSurface>> recorded = SurfaceGroup::record(
            *source, std::move(surfaces), sim_.in_.integers.frozenStartMonth, sim_.in_.integers.frozenEndMonth,
            kMostRecordedSurfaceSteps, [this] { return sim_.stopRequested(true); });
        if (!recorded) return; // a record error (or a cancel) is met, and reported, by the pass itself
        for (int k = first; k < last; ++k) {
            std::unique_ptr<const RecordedSurface>& slot = recorded_[static_cast<size_t>(k)];
            slot = std::make_unique<const RecordedSurface>(std::move((*recorded)[static_cast<size_t>(k - first)]));
            bytesHeld_ += slot->steps.bytes();
        }
    }
    // Pass k has run through (or stopped): its recording is let go.
    void releaseSurface(int k) {
        std::unique_ptr<const RecordedSurface> done = std::move(recorded_[static_cast<size_t>(k)]);
        if (done) bytesHeld_ -= done->steps.bytes();
    }

    Simulation& sim_;
    PassState& s_;
    std::vector<SimulationResult>& results_;
    std::vector<std::optional<PassState>> remainders_;
    // Each pass's recorded surface, kept until the pass has run through; a slot is written by the
    // caller's thread before its pass starts and emptied by the thread that ends the pass.
    std::vector<std::unique_ptr<const RecordedSurface>> recorded_;
    std::atomic<size_t> bytesHeld_{0}; // bytes the recordings in recorded_ hold
    std::atomic<int64_t> daysDone_{0}; // days of record the passes have run, all threads together
    std::chrono::steady_clock::time_point start_;
    int shownPosition_ = -1;
    std::string shownValue_;
};

Simulation::Simulation(RunInputs inputs, HostCallbackTable host)
    : in_(std::move(inputs)), host_(host), catalogue_(Catalogue::select(in_.region, in_.distributor)),
      workerThreads_(host_.workerThreads() > 0 ? host_.workerThreads()
                                               : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))) {}

Simulation::~Simulation() = default;

double Simulation::designTableAreaAc(int k, bool us) {
    if (!us) return 0.1 * k * units::kAcresPerHectare;
    if (k <= 20) return 0.1 * k;
    if (k <= 30) return 0.2 * k - 2;
    if (k <= 54) return 0.25 * k - 3.5;
    return 0.5 * k - 17;
}

double Simulation::designTableAreaDisplay(int k, bool us) { return us ? designTableAreaAc(k, true) : 0.1 * k; }

SimulationResult Simulation::run() {
    try {
        return runUnguarded();
    } catch (...) {
        host_.closeProgress(); // the window never outlives the call
        throw;
    }
}

SimulationResult Simulation::runUnguarded() {
    SimulationResult result;
    result.modelCount = static_cast<int>(catalogue_.models().size());
    result.oilModelCount = static_cast<int>(catalogue_.oilModels().size());
    RunOutputs outputs;
    std::unique_ptr<const SplitRecord> splitRecord; // a design table's record, split once (outlives s)
    PassState s;
    s.out = &outputs;
    s.designMode = in_.integers.designTableMode == 1;
    s.constantIntensity = in_.peakIntensityInPerH > 0;
    if (stopRequested(true)) { // stopped before it began
        removeOutputs(outputs);
        result.cancelled = true;
        return result;
    }

    // The record (or the synthetic year).
    if (s.constantIntensity) {
        s.source = std::make_unique<ConstantIntensityRecord>(in_.peakIntensityInPerH);
    } else {
        std::unique_ptr<RainfallRecordReader> reader = RainfallRecordReader::open(in_.rainfallFilePath);
        if (!reader) {
            host_.showError(kFileNotFound);
            return result;
        }
        // The passes of a design table read the record's days as it was split once.
        if (s.designMode) {
            splitRecord = SplitRecord::read(*reader);
            s.source = std::make_unique<SplitRecordSource>(*splitRecord);
        } else {
            s.source = std::move(reader);
        }
    }

    // Output files: the report file (written at the end), and the two time-series files beside it.
    {
        std::FILE* report = std::fopen(in_.reportFilePath.c_str(), "wb");
        if (!report) {
            host_.showError("Error: cannot create the report file " + in_.reportFilePath);
            return result;
        }
        std::fclose(report);
    }
    const std::string folder = folderOf(in_.reportFilePath);
    s.out->tempTsf = tsf::TsfWriter::create(folder + "temp.tsf");
    s.out->rainTsf = tsf::TsfWriter::create(folder + "rain.tsf");
    if (!s.out->tempTsf || !s.out->rainTsf) {
        host_.showError("Error: cannot create the time-series files in " + (folder.empty() ? "." : folder));
        return result;
    }
    s.out->rainTsf->writeRainHeading(in_.rainfallFileName, in_.us ? " in/h " : " mm/h ");
    s.out->tempTsf->writeFlowHeading(in_.us ? "cfs" : "L/s", static_cast<int>(RunoffSurface::kStepS));

    // Derived constants.
    s.dwfLps = in_.dryWeatherFlowCfs * kLitresPerSecondPerCfs;
    if (in_.splitterOn)
        s.splitterLps = in_.diverterMaxFlowCfs * units::kCubicMetresPerSecondPerCfs * kLitresPerCubicMetre;

    std::vector<std::string> names;
    for (const std::string& n : catalogue_.allNames()) names.push_back(n);
    if (s.designMode) {
        const std::string error = s.out->designTable.open(in_.designTableFilePath, names);
        if (!error.empty()) {
            host_.showError(error);
            return result;
        }
    }

    // Particle classes and their settling velocities (computed into the working copy).
    std::vector<float> sg, size, percent;
    for (const ParticleClass& p : in_.particles) {
        sg.push_back(static_cast<float>(p.specificGravity));
        size.push_back(static_cast<float>(p.diameterUm));
        percent.push_back(static_cast<float>(p.percent));
    }
    s.classes = solids::buildParticleClasses(sg.data(), size.data(), percent.data(), static_cast<int32_t>(sg.size()),
                                             in_.integers.psdCount);
    solids::computeSettlingVelocities(s.classes, in_.integers.flocculation == 1);

    const int span = in_.integers.endYear - in_.integers.startYear;
    const int calibrationMonths = s.constantIntensity ? 0 : solids::TssLoading::calibrationMonths(span);
    const double areaAc = in_.site.totalArea;
    const double impervious = in_.site.imperviousnessPercent / 100.0;
    s.loading.emplace(solidsLoading(in_), s.classes, areaAc * impervious, areaAc, calibrationMonths);
    std::vector<solids::ModelGeometry> geometry;
    std::vector<double> rates;
    for (const CatalogueModel& m : catalogue_.models()) {
        geometry.push_back(
            {m.treatmentRateLps, m.settlingAreaM2, m.settlingDepthM, m.sedimentFullDepthM, m.chamberVolumeL});
        rates.push_back(m.treatmentRateLps);
    }
    s.tanks.emplace(geometry, s.classes, in_.integers.maintenanceMonths);
    // The removal per reference rate appears only in the report: a design table does without it.
    if (s.designMode) s.tanks->keepRemovalByRate(false);
    s.zeroMasses.assign(s.classes.size(), 0.0);
    s.flowShare.emplace(rates, s.splitterLps);
    // The design table lists the main line only. The oil line's loading sees the same flows and months
    // as the main line's, so it calibrates at the same moment: leaving it out changes no restart.
    if (!catalogue_.oilModels().empty() && !s.designMode) {
        std::vector<double> oilRates;
        for (const CatalogueModel& m : catalogue_.oilModels()) oilRates.push_back(m.treatmentRateLps);
        const std::vector<solids::ParticleClass> oilClasses = solids::OilSedimentLine::particleClasses();
        s.oilLoading.emplace(solidsLoading(in_), oilClasses, areaAc * impervious, areaAc, calibrationMonths);
        s.oilLine.emplace();
        s.oilZeroMasses.assign(oilClasses.size(), 0.0);
        s.oilFlowShare.emplace(oilRates, s.splitterLps);
    }
    s.routing.emplace(in_.storageAcFt, in_.dischargeCfs);

    // Progress window.
    const std::string left = s.constantIntensity ? "January" : std::to_string(in_.integers.startYear);
    const std::string right = s.constantIntensity ? "December" : std::to_string(in_.integers.endYear);
    const int rangeMax = s.constantIntensity ? 12 : in_.integers.endYear - in_.integers.startYear + 1;
    if (s.designMode) {
        // The window shows the whole table: the areas done of 74 and the time left.
        s.progressTitle = kDesignTitlePrefix + trimmedF62(designTableAreaDisplay(1, in_.us)) + " to " +
                          trimmedF62(designTableAreaDisplay(kDesignTablePasses, in_.us)) + (in_.us ? " ac" : " ha");
        host_.openProgress(s.progressTitle, "0", std::to_string(kDesignTablePasses), 0, kDesignTablePasses);
    } else {
        s.progressTitle = kTitleText;
        host_.openProgress(s.progressTitle, left, right, 1, rangeMax);
    }

    // The passes.
    PassOutcome outcome = PassOutcome::Done;
    if (s.designMode) {
        std::vector<SimulationResult> passes(kDesignTablePasses, result);
        DesignPasses series(*this, s, passes);
        table_ = &series;
        series.reportProgress();
        try {
            outcome = PassScheduler::run(series, kDesignTablePasses, workerThreads_);
        } catch (...) {
            table_ = nullptr;
            throw;
        }
        if (outcome == PassOutcome::Done) series.reportProgress();
        table_ = nullptr;
        for (int k = 1; k <= kDesignTablePasses && outcome == PassOutcome::Done; ++k) {
            const SimulationResult& r = passes[static_cast<size_t>(k - 1)];
            std::vector<double> treated(Catalogue::kFullModelCount, 0.0), removal(Catalogue::kFullModelCount, 0.0);
            for (size_t m = 0; m < static_cast<size_t>(result.modelCount); ++m) {
                treated[m] = r.runoffTreatedPercent[m];
                removal[m] = r.overallRemovalPercent[m];
            }
            const std::string error = s.out->designTable.appendRow(designTableAreaDisplay(k, in_.us), treated, removal);
            if (!error.empty()) {
                host_.closeProgress();
                host_.showError(error);
                return result;
            }
        }
        if (outcome == PassOutcome::Done) result = passes.back();
        s.out->designTable.close();
    } else {
        outcome = runPass(s, areaAc, impervious, result);
    }
    if (outcome == PassOutcome::Cancelled) {
        host_.closeProgress();
        removeOutputs(outputs);
        result.cancelled = true;
        return result;
    }
    if (outcome == PassOutcome::RecordError) {
        host_.closeProgress();
        host_.showError(kNotNdc);
        s.out->tempTsf->close();
        s.out->rainTsf->close();
        return result;
    }
    if (!s.designMode) {
        const std::string error =
            report::ReportWriter::writeFile(in_.reportFilePath, assembleReport(in_, catalogue_, s, result));
        if (!error.empty()) {
            host_.closeProgress();
            host_.showError(error);
            return result;
        }
    }
    // A write that failed (a full disk) leaves a cut series behind: the run is not complete.
    const bool tempWritten = s.out->tempTsf->close();
    const bool rainWritten = s.out->rainTsf->close();
    host_.closeProgress();
    if (!tempWritten || !rainWritten) {
        const tsf::TsfWriter& failed = tempWritten ? *s.out->rainTsf : *s.out->tempTsf;
        host_.showError("Error: cannot write the time-series file " + folder + (tempWritten ? "rain.tsf" : "temp.tsf") +
                        (failed.failure().empty() ? std::string() : ": " + failed.failure()));
        return result;
    }
    result.completed = true;
    return result;
}

bool Simulation::stopRequested(bool callerThread) {
    if (cancelled_.load(std::memory_order_relaxed)) return true;
    if (!callerThread || !host_.cancelRequested()) return false;
    cancelled_.store(true, std::memory_order_relaxed);
    return true;
}

void Simulation::removeOutputs(RunOutputs& outputs) const {
    if (outputs.tempTsf) outputs.tempTsf->close();
    if (outputs.rainTsf) outputs.rainTsf->close();
    outputs.designTable.close();
    const std::string folder = folderOf(in_.reportFilePath);
    for (const std::string& path : {in_.reportFilePath, folder + "temp.tsf", folder + "rain.tsf"})
        if (!path.empty()) std::remove(path.c_str());
    if (in_.integers.designTableMode == 1 && !in_.designTableFilePath.empty())
        std::remove(in_.designTableFilePath.c_str());
}

RunoffSurface Simulation::passSurface(const PassState& s, double areaAc, double fraction) const {
    SiteParameters site = in_.site;
    if (s.designMode) site.width = 2 * std::sqrt(areaAc * units::kSquareFeetPerAcre);
    return RunoffSurface(site, areaAc, fraction);
}

void Simulation::resetPass(PassState& s, double areaAc, double fraction) {
    s.surface.emplace(passSurface(s, areaAc, fraction));
    s.routing->reset();
    s.flowShare->reset();
    if (s.oilFlowShare) s.oilFlowShare->reset();
    s.tables.reset();
    s.oilTables.reset();
    s.stats.reset();
    s.annual.reset();
    s.tanks->startPass();
    if (s.oilLine) s.oilLine->startPass();
    s.source->rewind();
    s.now = 0;
    s.started = false;
    s.year = s.month = 0;
    s.quarter = -1;
    s.quarterFlowSum = 0;
    s.pendingIdleSteps = 0;
}

PassOutcome Simulation::runPass(PassState& s, double areaAc, double fraction, SimulationResult& result,
                                bool afterRestart) {
    resetPass(s, areaAc, fraction);
    RainfallDay day;
    // A pass that continues after its calibration restart (a copy of the state at the restart) replays
    // what its stretch recorded; a pass that starts in a calibration stretch records the surface's steps.
    bool restarted = afterRestart;
    if (!afterRestart) {
        s.daysCounted = s.daysPending = 0;
        s.replay = SurfaceReplay{};
        if (s.recordedSurface) {
            s.replay.replaying = true;
            s.replay.whole = s.recordedSurface;
            s.recordedSurface = nullptr;
        } else {
            s.replay.recording = runoffReplay_ && beforeRestart(s);
        }
    }
    auto restart = [&](int64_t dayStart) {
        s.loading->restartAfterCalibration();
        if (s.oilLoading) s.oilLoading->restartAfterCalibration();
        if (s.replay.recording) {
            s.replay.recording = false;
            s.replay.replaying = true;
            s.replay.next = {};
            s.replay.surfaceAtRestart = s.surface;
            s.replay.restartDayStart = dayStart;
        } else if (s.replay.whole) {
            s.replay.next = {}; // the whole record again
        }
        resetPass(s, areaAc, fraction);
        restarted = true;
        return s.stopAtCalibration;
    };
    while (true) {
        const ReadStatus status = s.source->next(day);
        if (status == ReadStatus::Error) return PassOutcome::RecordError;
        if (stopRequested(s.showProgress)) return PassOutcome::Cancelled;
        if (status == ReadStatus::End) {
            bool calibrated = s.loading->recordEnded();
            if (s.oilLoading && s.oilLoading->recordEnded()) calibrated = true;
            if (calibrated && !restarted) {
                if (restart(-1)) return PassOutcome::Calibrated;
                continue;
            }
            if (s.replay.replaying) takeOverSurface(s); // the stretch was the whole record
            break;
        }
        const int64_t dayStart = Calendar::absoluteMinute(day.year, day.month, day.day, 0);
        if (s.daysDone && (restarted || !s.loading->inCalibrationStretch())) {
            ++s.daysCounted;
            ++s.daysPending;
        }
        s.stats.addDay(day.year, day.month);
        if (!s.started) s.now = dayStart; // the pass starts at its first day, with a clean surface
        advanceTo(s, dayStart);
        if (s.replay.replaying && !s.replay.whole && dayStart == s.replay.restartDayStart) takeOverSurface(s);
        if (!s.started) {
            s.started = true;
            s.year = day.year;
            s.month = day.month;
            showProgress(s);
        } else if (day.year != s.year || day.month != s.month) {
            const int elapsed = Calendar::monthsBetween(s.year, s.month, day.year, day.month);
            if (day.year != s.year) closeYear(s);
            s.year = day.year;
            s.month = day.month;
            if (elapsed > 0) {
                flushIdleSteps(s);
                if (!beforeRestart(s)) s.tanks->monthChanged(elapsed);
                bool calibrated = s.loading->monthChanged(elapsed);
                if (s.oilLoading && s.oilLoading->monthChanged(elapsed)) calibrated = true;
                if (calibrated) {
                    if (restart(dayStart)) return PassOutcome::Calibrated;
                    continue;
                }
            }
            showProgress(s);
        }
        s.surface->setFrozen(
            RunoffSurface::isFrozenMonth(day.month, in_.integers.frozenStartMonth, in_.integers.frozenEndMonth));
        for (const QuarterHourValue& v : day.values) {
            const int64_t at = dayStart + v.minuteOfDay;
            advanceTo(s, at);
            const double depthIn = v.depthHundredths / kHundredthsPerInch;
            s.loading->addRain(depthIn, s.month);
            if (s.oilLoading) s.oilLoading->addRain(depthIn, s.month);
            report::RainTime time{at, day.year, day.month, day.day, v.minuteOfDay / 60, v.minuteOfDay % 60};
            if (!s.designMode)
                if (auto event = s.stats.addValue(time, depthIn)) writeEvent(s, *event);
            // Each 15-minute depth falls as three equal 5-minute depths.
            const double rainFtPerS = stepRainFtPerS(v.depthHundredths);
            for (int k = 0; k < kStepsPerQuarterHour; ++k) computeStep(s, rainFtPerS);
        }
    }
    if (auto event = s.stats.finish()) writeEvent(s, *event);
    flushQuarter(s);
    flushIdleSteps(s);
    if (s.started) closeYear(s);
    // A pass that never calibrated counted none of its days: it has run the record all the same.
    s.daysPending += std::max<int64_t>(0, s.recordDays - s.daysCounted);
    s.daysCounted = std::max(s.daysCounted, s.recordDays);
    countDays(s);

    // Results of the pass.
    result.runoffTreatedPercent.clear();
    result.overallRemovalPercent.clear();
    for (int m = 0; m < result.modelCount; ++m) {
        result.runoffTreatedPercent.push_back(s.flowShare->percentTreated(m));
        result.overallRemovalPercent.push_back(
            s.tanks->ledger(static_cast<size_t>(m)).totals().overallRemovalPercent());
    }
    auto massOf = [](const solids::ModelTotals& t) {
        return ModelMass{t.total_mass_kg, t.tank_inflow_mass_kg, t.effluent_mass_kg, t.removed_mass_kg,
                         t.bypassed_mass_kg};
    };
    result.modelMasses.clear();
    for (size_t m = 0; m < static_cast<size_t>(result.modelCount); ++m)
        result.modelMasses.push_back(massOf(s.tanks->ledger(m).totals()));
    result.oilModelMasses.clear();
    for (size_t m = 0; m < static_cast<size_t>(result.oilModelCount) && s.oilLine; ++m)
        result.oilModelMasses.push_back(massOf(s.oilLine->ledger(m).totals()));
    result.oilRunoffTreatedPercent.clear();
    result.oilOverallRemovalPercent.clear();
    for (int m = 0; m < result.oilModelCount && s.oilLine; ++m) {
        result.oilRunoffTreatedPercent.push_back(s.oilFlowShare->percentTreated(m));
        result.oilOverallRemovalPercent.push_back(
            s.oilLine->ledger(static_cast<size_t>(m)).totals().overallRemovalPercent());
    }
    const SurfaceTotals& t = s.surface->totals();
    result.rainFt3 = t.rainFt3;
    result.runoffFt3 = t.runoffFt3;
    result.evaporationFt3 = t.evaporationFt3;
    result.infiltrationFt3 = t.infiltrationFt3;
    result.surfaceFt3 = s.surface->storedFt3();
    // Continuity error of the surface water balance: rain = runoff + evaporation + infiltration + left.
    result.continuityErrorPercent =
        t.rainFt3 > 0
            ? 100.0 * (t.rainFt3 - t.runoffFt3 - t.evaporationFt3 - t.infiltrationFt3 - result.surfaceFt3) / t.rainFt3
            : 0.0;
    result.missingValueCount = s.source->missingValueCount();
    return PassOutcome::Done;
}

void Simulation::takeOverSurface(PassState& s) {
    // Every step of the stretch has been taken again, in the same order: anything else is a fault of
    // the driver, and the results would not be the pass's.
    if (!s.replay.taken().ended(s.replay.next)) throw std::logic_error("runoff replay out of step at its end");
    if (s.replay.whole) {
        s.surface = s.replay.whole->atEnd;
    } else {
        s.surface = std::move(s.replay.surfaceAtRestart);
    }
    s.replay = SurfaceReplay{};
}

bool Simulation::surfaceSteps(const PassState& s) {
    if (!s.replay.replaying) return s.surface->active();
    // The recording stepped exactly where the surface was active (or rain fell, or water was stored).
    const SurfaceSteps& steps = s.replay.taken();
    return !steps.ended(s.replay.next) && steps.minute(s.replay.next) == s.now;
}

void Simulation::advanceTo(PassState& s, int64_t minute) {
    while (s.now < minute) {
        if (surfaceSteps(s) || s.routing->storedL() > 0) {
            computeStep(s, 0.0);
            continue;
        }
        // Nothing on the surface and nothing stored: jump to the next rain in whole steps.
        const int64_t steps = (minute - s.now + kStepMinutes - 1) / kStepMinutes;
        s.now += steps * kStepMinutes;
        const double days = static_cast<double>(steps * kStepMinutes) / kMinutesPerDay;
        s.loading->jumpDry(days);
        if (s.oilLoading) s.oilLoading->jumpDry(days);
        s.pendingIdleSteps += steps;
    }
}

bool Simulation::beforeRestart(const PassState& s) {
    return s.loading->inCalibrationStretch() && (!s.oilLoading || s.oilLoading->inCalibrationStretch());
}

void Simulation::flushIdleSteps(PassState& s) {
    if (s.pendingIdleSteps > 0 && !beforeRestart(s)) s.tanks->idleSteps(s.pendingIdleSteps);
    s.pendingIdleSteps = 0;
}

void Simulation::computeStep(PassState& s, double rainFtPerS) {
    double runoffLps;
    if (s.replay.replaying) {
        const SurfaceSteps& steps = s.replay.taken();
        const bool held = !steps.ended(s.replay.next);
        if (held && steps.minute(s.replay.next) == s.now) {
            runoffLps = steps.take(s.replay.next);
        } else if (s.replay.whole && (!held || steps.minute(s.replay.next) > s.now)) {
            runoffLps = 0; // a surface without water or rain, which its step leaves as it is
        } else {
            throw std::logic_error("runoff replay out of step");
        }
    } else {
        runoffLps = s.surface->step(rainFtPerS);
        if (s.replay.recording) {
            if (s.replay.steps.size() < kMostReplaySteps) {
                s.replay.steps.add(s.now, runoffLps);
            } else {
                s.replay = SurfaceReplay{}; // a stretch this long is computed again instead
            }
        }
    }
    const double q = runoffLps + s.dwfLps; // L/s, runoff plus dry weather flow
    std::span<const double> masses = s.zeroMasses;
    std::span<const double> oilMasses = s.oilZeroMasses;
    if (q > 0) {
        const double phi = runoffLps / q; // runoff fraction of the flow
        masses = s.loading->flowStep(q, phi, s.month);
        if (s.oilLoading) oilMasses = s.oilLoading->flowStep(q, phi, s.month);
    } else {
        s.loading->dryStep();
        if (s.oilLoading) s.oilLoading->dryStep();
    }
    const double routed = s.routing->route(q);
    double stepMass = 0;
    for (double m : masses) stepMass += m;
    if (beforeRestart(s)) {
        // The calibration stretch measures the loading only: what the models do in it is thrown away
        // at the restart, so they are left alone (the storage still runs: it decides steps and jumps).
    } else if (routed > 0 || stepMass > 0) {
        s.flowShare->apply(routed);
        flushIdleSteps(s);
        s.tanks->flowStep(routed, s.flowShare->treatedFlows(), masses);
        if (!s.designMode) s.tables.addStep(routed, stepMass);
        if (s.oilLine) {
            double oilMass = 0;
            for (double m : oilMasses) oilMass += m;
            s.oilFlowShare->apply(routed);
            s.oilLine->flowStep(routed, s.oilFlowShare->treatedFlows(), oilMasses);
            s.oilTables.addStep(routed, oilMass);
        }
    } else {
        ++s.pendingIdleSteps;
    }
    // "temp.tsf": the flow conveyed to the device, averaged over each quarter hour.
    const int64_t quarter = s.now / kQuarterHourMinutes;
    if (quarter != s.quarter) {
        flushQuarter(s);
        s.quarter = quarter;
    }
    s.quarterFlowSum += s.flowShare->conveyedFlow(routed);
    s.now += kStepMinutes;
}

void Simulation::flushQuarter(PassState& s) {
    // Design-table passes write no series: 74 areas of the same record in one flow series would mean
    // nothing and grow the file by the whole record per pass; the files keep their headings.
    if (s.quarter >= 0 && !s.loading->calibrating() && !s.designMode) {
        const double lps = s.quarterFlowSum / kStepsPerQuarterHour;
        const int64_t minute = s.quarter * kQuarterHourMinutes;
        const int64_t day = minute / static_cast<int64_t>(kMinutesPerDay);
        if (day != s.stampDay) {
            s.stamp = Calendar::timeStamp(day * static_cast<int64_t>(kMinutesPerDay));
            s.stampDay = day;
        }
        const int minuteOfDay = static_cast<int>(minute - day * static_cast<int64_t>(kMinutesPerDay));
        const int hour = minuteOfDay / 60, min = minuteOfDay % 60;
        char* hm = s.stamp.data() + s.stamp.size() - 5; // "hh:mm"
        hm[0] = static_cast<char>('0' + hour / 10);
        hm[1] = static_cast<char>('0' + hour % 10);
        hm[3] = static_cast<char>('0' + min / 10);
        hm[4] = static_cast<char>('0' + min % 10);
        s.out->tempTsf->writeFlow(s.stamp, in_.us ? lps * kCfsPerLitrePerSecond : lps);
    }
    s.quarter = -1;
    s.quarterFlowSum = 0;
}

void Simulation::writeEvent(PassState& s, const report::RainfallEvent& event) {
    if (s.loading->calibrating() || s.designMode) return;
    const double depth = in_.us ? event.depthIn : event.depthIn * units::kMillimetresPerInch;
    s.out->rainTsf->writeRainEvent(Calendar::timeStamp(event.first.absoluteMinute), depth,
                                   Calendar::timeStamp(event.last.absoluteMinute));
}

void Simulation::closeYear(PassState& s) {
    flushIdleSteps(s);
    if (s.designMode) return; // the annual tables are the report's
    std::vector<report::ModelRunningTotals> totals;
    for (size_t m = 0; m < catalogue_.models().size(); ++m) {
        const ModelVolumes& v = s.flowShare->volumes()[m];
        const solids::ModelTotals& t = s.tanks->ledger(m).totals();
        totals.push_back({v.treatedL, v.totalL, t.tank_inflow_mass_kg, t.effluent_mass_kg, t.total_mass_kg});
    }
    s.annual.closeYear(s.year, totals);
}

void Simulation::countDays(PassState& s) {
    if (!s.daysDone || s.daysPending == 0) return;
    s.daysDone->fetch_add(s.daysPending, std::memory_order_relaxed);
    s.daysPending = 0;
}

void Simulation::showProgress(PassState& s) {
    countDays(s);
    if (!s.showProgress) return;
    if (table_) {
        table_->reportProgress();
        return;
    }
    const bool calibrating = s.loading->calibrating();
    if (s.constantIntensity) {
        host_.updateProgress(s.progressTitle, calibrating ? kCalibratingCaption : kMonthCaption,
                             Calendar::monthName(s.month), s.month);
    } else {
        host_.updateProgress(s.progressTitle, calibrating ? kCalibratingCaption : kYearCaption,
                             calibrating ? "" : std::to_string(s.year), s.year - in_.integers.startYear + 1);
    }
}

} // namespace sedsim
