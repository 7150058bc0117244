// The scenarios of the 31-year sample (CO3005, 1949-1979) against one sizing run of it, wall time,
// measured side by side: each repetition times one run and then the five scenarios (on the threads
// the process may use), and the counter "ratio" is scenarios / one run (goal: at most 3; the median
// of the repetitions is the figure). Run: build/bench/scenario_bench
#include "core/project/Project.h"
#include "core/run/EngineLibrary.h"
#include "core/run/ScenarioRun.h"
#include "core/run/SimulationRun.h"
#include "core/startup/InstallFolder.h"
#include "core/startup/ProjectCommands.h"
#include "core/startup/StartupSession.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using namespace tarnsize;
using Clock = std::chrono::steady_clock;

struct SampleProject {
    QTemporaryDir work;
    QTemporaryDir user;
    std::unique_ptr<StartupSession> session;
    Project project;
    bool ok = false;

    SampleProject() {
        const QString bin = QStringLiteral(TARNSIZE_BIN_DIR);
        session = std::make_unique<StartupSession>(InstallFolder::At(bin));
        if (session->Start(project, user.path(), QStringLiteral("scenario-bench"))) return;
        ok = !OpenProjectFile(project,
                              QStringLiteral(TARNSIZE_SOURCE_DIR) + QStringLiteral("/install/Samples/Sample.bzp"),
                              session->projectFileHooks());
        project.InstallFolder = bin;
    }
};

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void BM_ScenariosOverOneRun(benchmark::State& state) {
    static SampleProject sample;
    if (!sample.ok) {
        state.SkipWithError("the sample project cannot be opened");
        return;
    }
    const QString bin = QStringLiteral(TARNSIZE_BIN_DIR);
    EngineLibrary engine(bin);
    double single = 0.0;
    double scenarios = 0.0;
    for (auto _ : state) {
        Project project = sample.project;
        const Clock::time_point start = Clock::now();
        SimulationRun run(engine, RunFolders{bin, sample.work.path()});
        if (!run.run(project, false, QStringLiteral("BRX")).completed()) state.SkipWithError("the run failed");
        single = Seconds(start);

        const Clock::time_point scenariosStart = Clock::now();
        ScenarioRun all(engine, RunFolders{bin, sample.work.path()}, QThread::idealThreadCount());
        if (!all.run(sample.project, false, QStringLiteral("BRX")).completed())
            state.SkipWithError("the scenarios failed");
        scenarios = Seconds(scenariosStart);
        state.SetIterationTime(single + scenarios);
    }
    state.counters["one_run_s"] = single;
    state.counters["scenarios_s"] = scenarios;
    state.counters["ratio"] = scenarios / single;
}
BENCHMARK(BM_ScenariosOverOneRun)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
