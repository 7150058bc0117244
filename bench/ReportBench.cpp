// The reports of the 31-year sample (CO3005, 1949-1979) after its run: the brief report and the
// detailed report with its six graph pictures (goal: each under 3 s), and the brief report with one
// long unbroken word in its notes (goal: linear in the word's length). The run itself is made once,
// before timing. Run: build/bench/report_bench
#include "core/project/Project.h"
#include "core/project/ProjectFile.h"
#include "core/reports/ReportBuilder.h"
#include "core/run/EngineLibrary.h"
#include "core/run/SimulationRun.h"
#include "core/startup/InstallFolder.h"
#include "core/startup/ProjectCommands.h"
#include "core/startup/StartupSession.h"
#include "render/ReportGraphRenderer.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace tarnsize;

// The built installation (build/bin) with the sample run into a private work folder.
struct SampleRun {
    QTemporaryDir work;
    QTemporaryDir user;
    std::unique_ptr<StartupSession> session;
    Project project;
    bool ok = false;

    SampleRun() {
        const QString bin = QStringLiteral(TARNSIZE_BIN_DIR);
        session = std::make_unique<StartupSession>(InstallFolder::At(bin));
        if (session->Start(project, user.path(), QStringLiteral("report-bench"))) return;
        if (OpenProjectFile(project,
                            QStringLiteral(TARNSIZE_SOURCE_DIR) + QStringLiteral("/install/Samples/Sample.bzp"),
                            session->projectFileHooks())) {
            return;
        }
        project.InstallFolder = bin;
        EngineLibrary engine(bin);
        SimulationRun run(engine, RunFolders{bin, work.path()});
        ok = run.run(project, session->edition().ShowOilLine, QStringLiteral("BRX")).completed();
    }

    ReportResult build(bool detailed, ReportGraphs* graphs) {
        const QString bin = QStringLiteral(TARNSIZE_BIN_DIR);
        const ReportContext context{project,     session->edition(),
                                    bin,         work.path(),
                                    user.path(), nullptr,
                                    graphs,      user.filePath(QStringLiteral("bench.pdf"))};
        return detailed ? BuildDetailedReport(context, bin + QStringLiteral("/") + kDetailedTemplateName)
                        : BuildBriefReport(context, bin + QStringLiteral("/") + kBriefTemplateName);
    }
};

SampleRun& Sample() {
    static SampleRun run;
    return run;
}

void Report(benchmark::State& state, bool detailed) {
    SampleRun& run = Sample();
    if (!run.ok) {
        state.SkipWithError("the sample run failed");
        return;
    }
    ReportGraphRenderer graphs;
    for (auto _ : state) {
        if (!run.build(detailed, &graphs).ok()) state.SkipWithError("the report failed");
    }
}

// The brief report of a project whose notes are one unbroken word of state.range(0) characters (a
// pasted path or hash, well beyond what a project file keeps): the time grows with the length, not its
// square.
void BM_BriefReportWithALongWord(benchmark::State& state) {
    SampleRun& run = Sample();
    if (!run.ok) {
        state.SkipWithError("the sample run failed");
        return;
    }
    const QString notes = run.project.DesignNotes;
    run.project.DesignNotes = QString(static_cast<qsizetype>(state.range(0)), QLatin1Char('w'));
    for (auto _ : state) {
        if (!run.build(false, nullptr).ok()) state.SkipWithError("the report failed");
    }
    run.project.DesignNotes = notes;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BriefReportWithALongWord)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 18)
    ->Complexity();

void BM_BriefReport(benchmark::State& state) { Report(state, false); }
void BM_DetailedReport(benchmark::State& state) { Report(state, true); }
BENCHMARK(BM_BriefReport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_DetailedReport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
