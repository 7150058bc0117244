// Two parts of a design-table pass on their own, where a table spends most of its time: the runoff
// surface through the 31-year record of the installation (Rainfall/CO3005.ndc), of one area stepped alone
// and of areas stepped together as a design table records them, and the settling tanks of 12 models over
// a series of flow steps. Each reports its time per step, which is steadier than the whole table on a
// shared host. Run: build/bench/engine_bench --benchmark_filter=Of
#include "engine/Catalogue.h"
#include "engine/EngineConstants.h"
#include "engine/RainfallRecordReader.h"
#include "engine/RunInputs.h"
#include "engine/RunoffSurface.h"
#include "engine/SurfaceGroup.h"
#include "engine/solids/SettlingTankBank.h"
#include "tests/engine/ShippedRecords.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// The site of the surface benchmarks: fully impervious, the width following the area.
sedsim::SiteParameters tableSite(double areaAc) {
    sedsim::SiteParameters site;
    site.imperviousnessPercent = 100;
    site.width = 2 * std::sqrt(areaAc * sedsim::units::kSquareFeetPerAcre);
    site.impDepressionStorage = 0.02;
    site.pervDepressionStorage = 0.2;
    site.slopePercent = 2;
    site.maxInfiltration = 2.44;
    site.minInfiltration = 0.4;
    site.decayRatePerS = 0.00055;
    site.regenerationRatePerS = 0.01;
    site.evaporation = 4.05 / 25.4; // in/day
    site.pervManningN = 0.25;
    site.impManningN = 0.015;
    return site;
}

// The 31-year record of the surface benchmarks; null (the benchmark skipped) when it is missing.
std::unique_ptr<sedsim::RainfallRecordReader> openRecord(benchmark::State& state) {
    std::unique_ptr<sedsim::RainfallRecordReader> reader =
        sedsim::RainfallRecordReader::open(enginetest::shippedRecord("CO3005.ndc"));
    if (!reader) state.SkipWithError("record not found");
    return reader;
}

// One area's surface as a design-table pass has it (the default site of the whole-engine benchmark, 2 ac,
// fully impervious, width 2 sqrt(area)), stepped much as a pass steps it: every 5-minute step of rain and
// every step while water is on it, day by day of the record; dry stretches are jumped.
void BM_SurfaceOfOneAreaThroughTheRecord(benchmark::State& state) {
    const std::unique_ptr<sedsim::RainfallRecordReader> reader = openRecord(state);
    if (!reader) return;
    std::vector<sedsim::RainfallDay> days;
    for (sedsim::RainfallDay day; reader->next(day) == sedsim::ReadStatus::Day;) days.push_back(day);
    const double areaAc = 2.0;
    const sedsim::SiteParameters site = tableSite(areaAc);
    constexpr double kStepMinutes = static_cast<double>(sedsim::kStepMinutes), kMinutesPerDay = 1440;
    int64_t steps = 0;
    double runoff = 0;
    for (auto _ : state) {
        sedsim::RunoffSurface surface(site, areaAc, 1.0);
        for (const sedsim::RainfallDay& day : days) {
            double minute = 0;
            for (const sedsim::QuarterHourValue& v : day.values) {
                for (; minute < v.minuteOfDay && surface.active(); minute += kStepMinutes, ++steps)
                    runoff += surface.step(0.0);
                minute = v.minuteOfDay;
                const double rainFtPerS = sedsim::stepRainFtPerS(v.depthHundredths);
                for (int k = 0; k < sedsim::kStepsPerQuarterHour; ++k, minute += kStepMinutes, ++steps)
                    runoff += surface.step(rainFtPerS);
            }
            for (; minute < kMinutesPerDay && surface.active(); minute += kStepMinutes, ++steps)
                runoff += surface.step(0.0);
        }
    }
    benchmark::DoNotOptimize(runoff);
    // Seconds per surface step (printed with its SI prefix: "250n" is 250 ns).
    state.counters["time_per_step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SurfaceOfOneAreaThroughTheRecord)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The surfaces of 1 or 8 areas (2 ac, or 0.25 to 2 ac) recorded through the 31-year record as a design
// table records them: 8 at a time, their reservoir equations solved side by side in full vectors.
void BM_SurfacesOfAreasSteppedTogether(benchmark::State& state) {
    const std::unique_ptr<sedsim::RainfallRecordReader> reader = openRecord(state);
    if (!reader) return;
    const int areas = static_cast<int>(state.range(0));
    std::vector<sedsim::RunoffSurface> surfaces;
    for (int j = 1; j <= areas; ++j) {
        const double areaAc = 2.0 * j / areas;
        surfaces.emplace_back(tableSite(areaAc), areaAc, 1.0);
    }
    int64_t steps = 0;
    for (auto _ : state) {
        const auto recorded = sedsim::SurfaceGroup::record(*reader, surfaces, 0, 0, size_t{1} << 22);
        if (!recorded) {
            state.SkipWithError("record not recorded");
            return;
        }
        for (const sedsim::RecordedSurface& r : *recorded) steps += static_cast<int64_t>(r.steps.size());
    }
    // Seconds per surface step, over all the areas' steps.
    state.counters["time_per_step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SurfacesOfAreasSteppedTogether)
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The settling tanks of the 12 models of the United States catalogue and 7 particle classes over 1 M flow
// steps of varied flow.
void BM_SettlingTanksOfTwelveModels(benchmark::State& state) {
    std::vector<sedsim::solids::ModelGeometry> models;
    const sedsim::Catalogue catalogue = sedsim::Catalogue::select("United States", "Dostra");
    for (const sedsim::CatalogueModel& m : catalogue.models())
        models.push_back(
            {m.treatmentRateLps, m.settlingAreaM2, m.settlingDepthM, m.sedimentFullDepthM, m.chamberVolumeL});
    std::vector<sedsim::solids::ParticleClass> classes;
    for (double v : {2e-5, 1e-4, 5e-4, 2e-3, 8e-3, 2e-2, 5e-2}) {
        sedsim::solids::ParticleClass c;
        c.percent = 100.0 / 7;
        c.settling_velocity_m_per_s = v;
        classes.push_back(c);
    }
    sedsim::solids::SettlingTankBank bank(models, classes, 12);
    bank.keepRemovalByRate(false); // as in a design table
    std::mt19937 random(1);
    std::exponential_distribution<double> flow(0.1); // L/s, mean 10
    std::vector<double> flows(1 << 16);
    for (double& q : flows) q = flow(random) + 0.01;
    std::vector<double> treated(models.size()), masses(classes.size(), 0.001);
    constexpr int64_t kFlowSteps = 1'000'000;
    for (auto _ : state) {
        bank.startPass();
        for (int64_t s = 0; s < kFlowSteps; ++s) {
            const double q = flows[static_cast<size_t>(s) & 0xffff];
            for (size_t m = 0; m < models.size(); ++m) treated[m] = std::min(q, models[m].treatment_rate_L_per_s);
            bank.flowStep(q, treated, masses);
            if ((s & 0x3fff) == 0) bank.monthChanged(1);
        }
        benchmark::DoNotOptimize(bank.ledger(3).totals().removed_mass_kg);
    }
    state.counters["time_per_step"] =
        benchmark::Counter(static_cast<double>(kFlowSteps) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SettlingTanksOfTwelveModels)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
