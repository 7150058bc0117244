// The 31-year hourly record of the installation (Rainfall/CO3005.ndc, 1949-1979) through the whole engine:
// a normal run (goal: under 1 s) and the design-table mode with its 74 passes on the machine's cores
// (goal: under 3 s on two idle cores). Run: build/bench/engine_bench (medians of the repetitions).
// The parts of a pass where a design table spends most of its time are measured on their own in
// EnginePartsBench.cpp.
#include "tests/engine/EngineCall.h"

#include <benchmark/benchmark.h>

namespace {

enginetest::EngineCall longRecordCall(const std::string& name) {
    enginetest::EngineCall call(name);
    call.rainfallFileName = "CO3005.ndc";
    call.rainfallFilePath = enginetest::shippedRecord("CO3005.ndc");
    call.integers[4] = 1949;
    call.integers[5] = 1979;
    return call;
}

void BM_ThirtyOneYearRecord(benchmark::State& state) {
    enginetest::EngineCall call = longRecordCall("bench-normal");
    for (auto _ : state) {
        call.run();
        if (call.summary.completed != 1) state.SkipWithError("run failed");
    }
}
BENCHMARK(BM_ThirtyOneYearRecord)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ThirtyOneYearDesignTable(benchmark::State& state) {
    enginetest::EngineCall call = longRecordCall("bench-design");
    call.integers[11] = 1;
    for (auto _ : state) {
        call.run();
        if (call.summary.completed != 1) state.SkipWithError("run failed");
    }
}
BENCHMARK(BM_ThirtyOneYearDesignTable)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
