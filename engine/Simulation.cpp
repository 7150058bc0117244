#include "engine/Simulation.h"
#include "engine/EngineConstants.h"

#include "engine/Calendar.h"
#include "engine/ConstantIntensityRecord.h"
#include "engine/FlowShare.h"
#include "engine/RainfallRecordReader.h"
#include "engine/RunoffSurface.h"
#include "engine/StorageRouting.h"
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

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace sedsim {
namespace {

constexpr int64_t kQuarterHourMinutes = 15;         // min
constexpr int kStepsPerQuarterHour = 3;
constexpr double kMinutesPerDay = 1440.0;
constexpr double kHundredthsPerInch = 100.0;
constexpr double kStepsPerHour = 12.0;              // 5-minute steps per hour
constexpr double kInPerHToFtPerS = 1.0 / 43200.0;   // (1/12 ft/in) / (3600 s/h)
constexpr double kLitresPerSecondPerCfs = kLitresPerCubicFoot; // L/s per cfs (dry weather flow)
constexpr double kLitresPerCubicMetre = 1000.0;     // L/m3 (splitter limit from m3/s)
constexpr double kCfsPerLitrePerSecond = 0.035314;  // cfs per L/s (time series, rate tables)
constexpr double kCfsPerLitrePerSecondModel = 0.035315; // cfs per L/s (treated flow of the results table)
constexpr double kCubicMetresPerLitre = 0.001;      // m3/L; also m3/s per L/s
constexpr double kFullyImpervious = 1.0;

const char* const kTitleText = "Calculating Hydrology and TSS Removal";
const char* const kDesignTitlePrefix = "Generating Lookup Table for Area ";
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

// A rainfall source that copies by cloning, so that a State can be copied for a worker.
class SourceHandle {
public:
    SourceHandle() = default;
    SourceHandle(const SourceHandle& o) : p_(o.p_ ? o.p_->clone() : nullptr) {}
    SourceHandle& operator=(const SourceHandle& o) {
        p_ = o.p_ ? o.p_->clone() : nullptr;
        return *this;
    }
    SourceHandle& operator=(std::unique_ptr<RainfallSource> p) {
        p_ = std::move(p);
        return *this;
    }
    RainfallSource* operator->() const { return p_.get(); }
    explicit operator bool() const { return p_ != nullptr; }

private:
    std::unique_ptr<RainfallSource> p_;
};

// The files of one call.
struct __attribute__((visibility("hidden"))) Simulation::Outputs {
    std::unique_ptr<tsf::TsfWriter> tempTsf, rainTsf;
    report::DesignTableWriter designTable;
};

// Everything one pass series holds while it runs; copied for the workers of the design-table passes.
struct __attribute__((visibility("hidden"))) Simulation::State {
    // Call-wide.
    SourceHandle source;
    Outputs* out = nullptr;
    bool showProgress = true; // only the caller's thread talks to the host
    bool stopAtCalibration = false; // end the pass when the build-up calibration restarts it
    bool designMode = false;
    bool constantIntensity = false;
    std::vector<solids::ParticleClass> classes;
    std::optional<solids::TssLoading> loading, oilLoading;
    std::optional<solids::SettlingTankBank> tanks;
    std::optional<solids::OilSedimentLine> oilLine;
    std::vector<double> zeroMasses, oilZeroMasses;
    double dwfLps = 0;
    double splitterLps = -1;
    std::string progressTitle;

    // Per pass.
    std::optional<RunoffSurface> surface;
    std::optional<StorageRouting> routing;
    std::optional<FlowShare> flowShare, oilFlowShare;
    solids::FlowRateTables tables, oilTables;
    report::RainfallStatistics stats;
    report::AnnualResults annual;
    int64_t now = 0;        // absolute minute of the next step's start
    bool started = false;   // a day has been read in this pass
    int year = 0, month = 0;
    int64_t pendingIdleSteps = 0; // steps without flow not yet handed to the tanks (their still settling
                                  // over n steps equals n single steps, so they are handed on together)
    int64_t quarter = -1;   // quarter hour of the flow being summed for "temp.tsf"
    int64_t stampDay = -1;  // day number whose "yyyy/mm/dd " prefix is cached in stamp
    std::string stamp;      // time stamp of the last flow line
    double quarterFlowSum = 0; // L/s summed over the quarter's steps
};

Simulation::Simulation(RunInputs inputs, EngineHost host)
    : in_(std::move(inputs)), host_(host), catalogue_(Catalogue::select(in_.region, in_.distributor)),
      workerThreads_(static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))) {}

Simulation::~Simulation() = default;

double Simulation::designTableAreaAc(int k, bool us) {
    if (!us) return 0.1 * k * units::kAcresPerHectare;
    if (k <= 20) return 0.1 * k;
    if (k <= 30) return 0.2 * k - 2;
    if (k <= 54) return 0.25 * k - 3.5;
    return 0.5 * k - 17;
}

double Simulation::designTableAreaDisplay(int k, bool us) {
    return us ? designTableAreaAc(k, true) : 0.1 * k;
}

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
    Outputs outputs;
    State s;
    s.out = &outputs;
    s.designMode = in_.integers.designTableMode == 1;
    s.constantIntensity = in_.peakIntensityInPerH > 0;

    // The record (or the synthetic year).
    if (s.constantIntensity) {
        s.source = std::make_unique<ConstantIntensityRecord>(in_.peakIntensityInPerH);
    } else {
        s.source = RainfallRecordReader::open(in_.rainfallFilePath);
        if (!s.source) {
            host_.showError(kFileNotFound);
            return result;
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
    s.classes = solids::buildParticleClasses(sg.data(), size.data(), percent.data(),
                                             static_cast<int32_t>(sg.size()), in_.integers.psdCount);
    solids::computeSettlingVelocities(s.classes, in_.integers.flocculation == 1);

    const int span = in_.integers.endYear - in_.integers.startYear;
    const int calibrationMonths = s.constantIntensity ? 0 : solids::TssLoading::calibrationMonths(span);
    const double areaAc = in_.site.totalArea;
    const double impervious = in_.site.imperviousnessPercent / 100.0;
    s.loading.emplace(solidsLoading(in_), s.classes, areaAc * impervious, areaAc, calibrationMonths);
    std::vector<solids::ModelGeometry> geometry;
    std::vector<double> rates;
    for (const CatalogueModel& m : catalogue_.models()) {
        geometry.push_back({m.treatmentRateLps, m.settlingAreaM2, m.settlingDepthM, m.sedimentFullDepthM,
                            m.chamberVolumeL});
        rates.push_back(m.treatmentRateLps);
    }
    s.tanks.emplace(geometry, s.classes, in_.integers.maintenanceMonths);
    s.zeroMasses.assign(s.classes.size(), 0.0);
    s.flowShare.emplace(rates, s.splitterLps);
    if (!catalogue_.oilModels().empty()) {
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
    s.progressTitle = s.designMode ? kDesignTitlePrefix + f62(designTableAreaDisplay(1, in_.us)) : kTitleText;
    host_.openProgress(s.progressTitle, left, right, 1, rangeMax);

    // The passes.
    PassOutcome outcome = PassOutcome::Done;
    if (s.designMode) {
        std::vector<SimulationResult> passes(kDesignTablePasses, result);
        outcome = runDesignTable(s, passes);
        for (int k = 1; k <= kDesignTablePasses && outcome == PassOutcome::Done; ++k) {
            const SimulationResult& r = passes[k - 1];
            std::vector<double> treated(Catalogue::kFullModelCount, 0.0), removal(Catalogue::kFullModelCount, 0.0);
            for (int m = 0; m < result.modelCount; ++m) {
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
    if (outcome == PassOutcome::RecordError) {
        host_.closeProgress();
        host_.showError(kNotNdc);
        s.out->tempTsf->close();
        s.out->rainTsf->close();
        return result;
    }
    if (!s.designMode) {
        const std::string error = report::ReportWriter::writeFile(in_.reportFilePath, assembleReport(s, result));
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
        host_.showError("Error: cannot write the time-series file " + folder + (tempWritten ? "rain.tsf" : "temp.tsf"));
        return result;
    }
    result.completed = true;
    return result;
}

// Design-table passes. Pass k depends on pass k-1 only through the calibrated build-up B, and the
// calibration is made over the first N months of the pass. With more than one worker, the calibration
// stretches run first, one after the other, on the caller's thread; each pass's state right after its
// calibration restart is kept, and the remainders of the passes (the whole record each) then run side
// by side. The loading's new pass start keeps only B, so the results equal those of running the
// passes one after the other.
Simulation::PassOutcome Simulation::runDesignTable(State& s, std::vector<SimulationResult>& passes) {
    auto preparePass = [&](State& st, int k) {
        const double area = designTableAreaAc(k, in_.us);
        st.progressTitle = kDesignTitlePrefix + f62(designTableAreaDisplay(k, in_.us));
        st.loading->setAreas(area, area);
        if (st.oilLoading) st.oilLoading->setAreas(area, area);
        if (k > 1) {
            st.loading->startPass();
            if (st.oilLoading) st.oilLoading->startPass();
        }
    };
    if (workerThreads_ <= 1) {
        for (int k = 1; k <= kDesignTablePasses; ++k) {
            preparePass(s, k);
            const PassOutcome o = runPass(s, designTableAreaAc(k, in_.us), kFullyImpervious, passes[k - 1]);
            if (o != PassOutcome::Done) return o;
        }
        return PassOutcome::Done;
    }

    // The calibration stretches (caller's thread) feed the remaining passes to the workers as soon as
    // each is ready; once they are all made, the caller's thread works through the rest as well.
    std::vector<std::optional<State>> remainders(kDesignTablePasses);
    std::mutex mutex;
    std::condition_variable ready;
    int produced = 0;   // passes whose calibration stretch is done
    int next = 0;       // next pass to take for its remainder
    bool producing = true;
    std::exception_ptr failure;
    auto work = [&](bool callerThread) {
        try {
            while (true) {
                int k;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    ready.wait(lock, [&] { return next < produced || !producing; });
                    if (next >= produced) return; // nothing more will come
                    k = next++;
                }
                if (!remainders[k]) continue;
                State& st = *remainders[k];
                st.showProgress = callerThread;
                runPass(st, designTableAreaAc(k + 1, in_.us), kFullyImpervious, passes[k]);
                remainders[k].reset();
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            if (!failure) failure = std::current_exception();
            next = produced;
            producing = false;
            ready.notify_all();
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < workerThreads_; ++t) helpers.emplace_back(work, false);
    auto stopHelpers = [&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            producing = false;
        }
        ready.notify_all();
    };

    PassOutcome outcome = PassOutcome::Done;
    try {
        s.stopAtCalibration = true;
        for (int k = 1; k <= kDesignTablePasses; ++k) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (failure) break;
            }
            preparePass(s, k);
            const PassOutcome o = runPass(s, designTableAreaAc(k, in_.us), kFullyImpervious, passes[k - 1]);
            if (o == PassOutcome::RecordError) {
                outcome = o;
                std::lock_guard<std::mutex> lock(mutex);
                next = produced; // drop what is queued
                break;
            }
            if (o == PassOutcome::Calibrated) {
                remainders[k - 1].emplace(s);
                remainders[k - 1]->stopAtCalibration = false;
            }
            // Done: the pass ran through without a calibration; its results are final.
            {
                std::lock_guard<std::mutex> lock(mutex);
                produced = k;
            }
            ready.notify_one();
        }
        s.stopAtCalibration = false;
    } catch (...) {
        stopHelpers();
        for (std::thread& t : helpers) t.join();
        throw;
    }
    stopHelpers();
    if (outcome == PassOutcome::Done) work(true);
    for (std::thread& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
    return outcome;
}

void Simulation::resetPass(State& s, double areaAc, double fraction) {
    SiteParameters site = in_.site;
    if (s.designMode) site.width = 2 * std::sqrt(areaAc * units::kSquareFeetPerAcre);
    s.surface.emplace(site, areaAc, fraction);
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

Simulation::PassOutcome Simulation::runPass(State& s, double areaAc, double fraction, SimulationResult& result) {
    resetPass(s, areaAc, fraction);
    RainfallDay day;
    bool restarted = false;
    auto restart = [&] {
        s.loading->restartAfterCalibration();
        if (s.oilLoading) s.oilLoading->restartAfterCalibration();
        resetPass(s, areaAc, fraction);
        restarted = true;
        return s.stopAtCalibration;
    };
    while (true) {
        const ReadStatus status = s.source->next(day);
        if (status == ReadStatus::Error) return PassOutcome::RecordError;
        if (status == ReadStatus::End) {
            bool calibrated = s.loading->recordEnded();
            if (s.oilLoading && s.oilLoading->recordEnded()) calibrated = true;
            if (calibrated && !restarted) {
                if (restart()) return PassOutcome::Calibrated;
                continue;
            }
            break;
        }
        const int64_t dayStart = Calendar::absoluteMinute(day.year, day.month, day.day, 0);
        s.stats.addDay(day.year, day.month);
        if (!s.started) s.now = dayStart; // the pass starts at its first day, with a clean surface
        advanceTo(s, dayStart);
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
                s.tanks->monthChanged(elapsed);
                bool calibrated = s.loading->monthChanged(elapsed);
                if (s.oilLoading && s.oilLoading->monthChanged(elapsed)) calibrated = true;
                if (calibrated) {
                    if (restart()) return PassOutcome::Calibrated;
                    continue;
                }
            }
            showProgress(s);
        }
        s.surface->setFrozen(RunoffSurface::isFrozenMonth(day.month, in_.integers.frozenStartMonth,
                                                          in_.integers.frozenEndMonth));
        for (const QuarterHourValue& v : day.values) {
            const int64_t at = dayStart + v.minuteOfDay;
            advanceTo(s, at);
            const double depthIn = v.depthHundredths / kHundredthsPerInch;
            s.loading->addRain(depthIn, s.month);
            if (s.oilLoading) s.oilLoading->addRain(depthIn, s.month);
            report::RainTime time{at, day.year, day.month, day.day, v.minuteOfDay / 60, v.minuteOfDay % 60};
            if (auto event = s.stats.addValue(time, depthIn)) writeEvent(s, *event);
            // Each 15-minute depth falls as three equal 5-minute depths.
            const double intensityInPerH = v.depthHundredths / kStepsPerQuarterHour / kHundredthsPerInch * kStepsPerHour;
            for (int k = 0; k < kStepsPerQuarterHour; ++k) computeStep(s, intensityInPerH * kInPerHToFtPerS);
        }
    }
    if (auto event = s.stats.finish()) writeEvent(s, *event);
    flushQuarter(s);
    flushIdleSteps(s);
    if (s.started) closeYear(s);

    // Results of the pass.
    result.runoffTreatedPercent.clear();
    result.overallRemovalPercent.clear();
    for (int m = 0; m < result.modelCount; ++m) {
        result.runoffTreatedPercent.push_back(s.flowShare->percentTreated(m));
        result.overallRemovalPercent.push_back(s.tanks->ledger(m).totals().overallRemovalPercent());
    }
    auto massOf = [](const solids::ModelTotals& t) {
        return ModelMass{t.total_mass_kg, t.tank_inflow_mass_kg, t.effluent_mass_kg, t.removed_mass_kg,
                         t.bypassed_mass_kg};
    };
    result.modelMasses.clear();
    for (int m = 0; m < result.modelCount; ++m) result.modelMasses.push_back(massOf(s.tanks->ledger(m).totals()));
    result.oilModelMasses.clear();
    for (int m = 0; m < result.oilModelCount; ++m)
        result.oilModelMasses.push_back(massOf(s.oilLine->ledger(m).totals()));
    result.oilRunoffTreatedPercent.clear();
    result.oilOverallRemovalPercent.clear();
    for (int m = 0; m < result.oilModelCount; ++m) {
        result.oilRunoffTreatedPercent.push_back(s.oilFlowShare->percentTreated(m));
        result.oilOverallRemovalPercent.push_back(s.oilLine->ledger(m).totals().overallRemovalPercent());
    }
    const SurfaceTotals& t = s.surface->totals();
    result.rainFt3 = t.rainFt3;
    result.runoffFt3 = t.runoffFt3;
    result.evaporationFt3 = t.evaporationFt3;
    result.infiltrationFt3 = t.infiltrationFt3;
    result.surfaceFt3 = s.surface->storedFt3();
    // Continuity error of the surface water balance: rain = runoff + evaporation + infiltration + left.
    result.continuityErrorPercent =
        t.rainFt3 > 0 ? 100.0 * (t.rainFt3 - t.runoffFt3 - t.evaporationFt3 - t.infiltrationFt3 - result.surfaceFt3) /
                            t.rainFt3
                      : 0.0;
    result.missingValueCount = s.source->missingValueCount();
    return PassOutcome::Done;
}

void Simulation::advanceTo(State& s, int64_t minute) {
    while (s.now < minute) {
        if (s.surface->active() || s.routing->storedL() > 0) {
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

void Simulation::flushIdleSteps(State& s) {
    if (s.pendingIdleSteps > 0) s.tanks->idleSteps(s.pendingIdleSteps);
    s.pendingIdleSteps = 0;
}

void Simulation::computeStep(State& s, double rainFtPerS) {
    const double runoffLps = s.surface->step(rainFtPerS);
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
    if (routed > 0 || stepMass > 0) {
        s.flowShare->apply(routed);
        flushIdleSteps(s);
        s.tanks->flowStep(routed, s.flowShare->treatedFlows(), masses);
        s.tables.addStep(routed, stepMass);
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

void Simulation::flushQuarter(State& s) {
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

void Simulation::writeEvent(State& s, const report::RainfallEvent& event) {
    if (s.loading->calibrating() || s.designMode) return;
    const double depth = in_.us ? event.depthIn : event.depthIn * units::kMillimetresPerInch;
    s.out->rainTsf->writeRainEvent(Calendar::timeStamp(event.first.absoluteMinute), depth,
                              Calendar::timeStamp(event.last.absoluteMinute));
}

void Simulation::closeYear(State& s) {
    flushIdleSteps(s);
    std::vector<report::ModelRunningTotals> totals;
    for (int m = 0; m < static_cast<int>(catalogue_.models().size()); ++m) {
        const ModelVolumes& v = s.flowShare->volumes()[m];
        const solids::ModelTotals& t = s.tanks->ledger(m).totals();
        totals.push_back({v.treatedL, v.totalL, t.tank_inflow_mass_kg, t.effluent_mass_kg, t.total_mass_kg});
    }
    s.annual.closeYear(s.year, totals);
}

void Simulation::showProgress(State& s) {
    if (!s.showProgress) return;
    const bool calibrating = s.loading->calibrating();
    if (s.constantIntensity) {
        host_.updateProgress(s.progressTitle, calibrating ? kCalibratingCaption : kMonthCaption,
                             Calendar::monthName(s.month), s.month);
    } else {
        host_.updateProgress(s.progressTitle, calibrating ? kCalibratingCaption : kYearCaption,
                             calibrating ? "" : std::to_string(s.year), s.year - in_.integers.startYear + 1);
    }
}

report::ReportData Simulation::assembleReport(State& s, const SimulationResult& result) const {
    report::ReportData d;
    d.units = in_.us ? report::UnitSystem::US : report::UnitSystem::Metric;
    report::ReportHeading& h = d.heading;
    h.brandName = in_.brandName;
    h.edition = in_.edition;
    h.versionText = in_.versionText;
    h.region = in_.region;
    h.projectDate = in_.projectDate;
    h.projectNumber = in_.projectNumber;
    h.projectName = in_.projectName;
    h.projectLocation = in_.projectLocation;
    h.designerCompany = in_.designerCompany;
    h.designerContact = in_.designerContact;
    h.designNotes = in_.designNotes;
    h.stationLocation = in_.stationLocation;
    h.rainfallFileName = in_.rainfallFileName;
    h.latitude = in_.latitude;
    h.longitude = in_.longitude;
    h.elevation = in_.us ? in_.elevationFt : in_.elevationFt * units::kMetresPerFoot;
    h.startYear = in_.integers.startYear;
    h.endYear = in_.integers.endYear;
    if (s.constantIntensity) d.constantIntensity = in_.peakIntensityDisplay;

    const SiteParameters& site = in_.siteDisplay;
    d.site = {site.totalArea,      site.imperviousnessPercent, site.width,           site.slopePercent,
              site.impDepressionStorage, site.pervDepressionStorage, site.impManningN, site.pervManningN,
              site.maxInfiltration, site.minInfiltration,      site.decayRatePerS,   site.regenerationRatePerS,
              site.evaporation};
    d.frozenStartMonth = in_.integers.frozenStartMonth;
    d.frozenEndMonth = in_.integers.frozenEndMonth;
    d.dryWeatherFlow = in_.dryWeatherFlowDisplay;
    if (in_.splitterOn) d.diverterMaxFlow = in_.diverterMaxFlowDisplay;
    d.maintenanceMonths = in_.integers.maintenanceMonths;
    if (s.routing->active())
        for (size_t i = 0; i < in_.storageDisplay.size(); ++i)
            d.storageCurve.push_back({in_.storageDisplay[i], in_.dischargeDisplay[i]});

    const LoadingParameters& l = in_.loadingDisplay;
    d.loading.method = in_.integers.loadingMethod;
    d.loading.emc = l.emcMgL;
    d.loading.buildupEmc = l.buildupEmcMgL;
    d.loading.buildupPower = l.buildupPowerPerDay;
    d.loading.washoffExponent = l.washoffExponentPerMm;
    d.loading.powerWashoffFactor = l.powerWashoffFactor;
    d.loading.powerWashoffExponent = l.powerWashoffExponent;
    d.loading.availabilityA = l.availabilityA;
    d.loading.availabilityB = l.availabilityB;
    d.loading.availabilityC = l.availabilityC;
    d.loading.availabilitySizeUm = l.availabilitySizeUm;
    d.loading.powerWinterStartMonth = in_.integers.powerWinterStartMonth;
    d.loading.powerWinterEndMonth = in_.integers.powerWinterEndMonth;

    std::vector<report::ParticleRow> sand;
    for (const solids::ParticleClass& c : s.classes) {
        const report::ParticleRow row{c.diameter_um, c.percent, c.specific_gravity, c.settling_velocity_m_per_s};
        (c.winter_sand ? sand : d.stormwaterParticles).push_back(row);
    }
    d.flocculation = in_.integers.flocculation == 1;
    if (in_.loading.sandLoad > 0 && in_.integers.sandStartMonth > 0) {
        report::SandingInputs sanding;
        sanding.sandLoad = l.sandLoad;
        sanding.startMonth = in_.integers.sandStartMonth;
        sanding.endMonth = in_.integers.sandEndMonth;
        const double pw = s.loading->winterPrecipitation_in();
        sanding.winterPrecipitation = in_.us ? pw : pw * units::kMillimetresPerInch;
        sanding.concentrationMgL = s.loading->sandingConcentration_mg_per_L();
        sanding.particles = sand;
        d.sanding = sanding;
    }

    d.rainfall = s.stats;
    d.waterBalance.totalAreaAc = in_.site.totalArea;
    d.waterBalance.evaporationVolumeFt3 = result.evaporationFt3;
    d.waterBalance.infiltrationVolumeFt3 = result.infiltrationFt3;
    d.waterBalance.runoffVolumeLitres = result.runoffFt3 * kLitresPerCubicFoot;
    d.annualResults = in_.integers.annualResults == 1;
    d.annual = s.annual;

    // One product line's result blocks.
    auto line = [&](const std::vector<CatalogueModel>& models, const FlowShare& share,
                    const solids::FlowRateTables& tables, auto ledgerOf, double emc, const char* code) {
        report::LineResults r;
        r.markerCode = code;
        r.averageEmcMgL = emc;
        const double flowFactor = in_.us ? kCfsPerLitrePerSecond : kCubicMetresPerLitre;
        for (int i = 0; i < solids::FlowRateSplit::kRateCount; ++i) {
            r.rateFlows.push_back(solids::FlowRateSplit::rate_L_per_s(i) * flowFactor);
            const solids::FlowRateSplit& v = tables.volume_L();
            const double volumeFactor = in_.us ? 1.0 / kLitresPerCubicFoot : kCubicMetresPerLitre;
            r.hydrology.push_back({v.upTo(i) * volumeFactor, v.above(i) * volumeFactor, v.total() * volumeFactor});
            const solids::FlowRateSplit& m = tables.mass_kg();
            r.pollutograph.push_back({m.upTo(i), m.above(i), m.total()});
        }
        for (size_t k = 0; k < models.size(); ++k) {
            const solids::ModelLedger& ledger = ledgerOf(k);
            report::ModelResult mr;
            mr.name = models[k].name;
            mr.treatedFlow = models[k].treatmentRateLps * (in_.us ? kCfsPerLitrePerSecondModel : kCubicMetresPerLitre);
            mr.runoffTreatedPercent = share.percentTreated(static_cast<int>(k));
            mr.tankRemovalPercent = ledger.totals().tankRemovalPercent();
            mr.overallRemovalPercent = ledger.totals().overallRemovalPercent();
            for (int i = 0; i < solids::FlowRateSplit::kRateCount; ++i)
                mr.removalByRate.push_back({ledger.removedByRate().upTo(i), ledger.removedByRate().above(i),
                                            ledger.totals().total_mass_kg});
            r.models.push_back(mr);
        }
        return r;
    };
    d.mainLine = line(catalogue_.models(), *s.flowShare, s.tables,
                      [&](size_t k) -> const solids::ModelLedger& { return s.tanks->ledger(k); },
                      s.loading->averageEmc_mg_per_L(), "");
    if (s.oilLine)
        d.oilLine = line(catalogue_.oilModels(), *s.oilFlowShare, s.oilTables,
                         [&](size_t k) -> const solids::ModelLedger& { return s.oilLine->ledger(k); },
                         s.oilLoading->averageEmc_mg_per_L(), "QLT");
    return d;
}

} // namespace sedsim
