// The desktop program's start-up to its home page (goal: under 1 s): the session's start (working
// files, database, distributor), the main window with every page built, shown and painted once, on
// the offscreen platform over the built installation. The QApplication is made once, as the program
// makes it once. Run: build/bench/startup_bench
#include "core/project/Project.h"
#include "core/startup/InstallFolder.h"
#include "core/startup/StartupSession.h"
#include "desktop/wizard/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_StartupToHomePage(benchmark::State& state) {
    QTemporaryDir userData;
    for (auto _ : state) {
        tarnsize::StartupSession session(tarnsize::InstallFolder::At(QStringLiteral(TARNSIZE_BIN_DIR)));
        tarnsize::Project project;
        if (session.Start(project, userData.path(), QStringLiteral("tarnsize-bench"))) {
            state.SkipWithError("start-up failed");
            break;
        }
        tarnsize::MainWindowOptions options;
        options.engineFolder = QStringLiteral(TARNSIZE_BIN_DIR);
        tarnsize::MainWindow window(session, project, options);
        window.show();
        window.repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.currentStep());
        state.PauseTiming();
        window.close();
        session.Exit(project);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToHomePage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    std::fprintf(stderr, "QApplication made in %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
