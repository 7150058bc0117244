#pragma once
// The desktop program's main window: the open project, "Run Simulation", the design summary of
// each model line with the recommended model highlighted, and the cumulative runoff graph of the
// last run. Opening and saving go through the project file logic; the run through SimulationRun.
#include "common/MessageBoxSink.h"
#include "run/EngineLibrary.h"
#include "run/EngineProgressDialog.h"

#include <QMainWindow>

class QGroupBox;
class QLabel;
class QTableWidget;

namespace plotmere {
class SGraphCtl;
}

namespace tarnsize {

struct DesignSummaryTable;
struct Project;
class StartupSession;

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    // `session` and `project` belong to the caller and outlive the window. The engine library is
    // loaded from `engineFolder` (empty: the program's folder) at the first run.
    MainWindow(StartupSession& session, Project& project, const QString& engineFolder = QString(),
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens a project file; a problem is shown and the open project stays as it was.
    bool openProject(const QString& path);

    // "Run Simulation": checks, the engine run, the design summary and the cumulative runoff graph
    // (also saved as "temp.svg" in the installation folder). A problem is shown in a message box.
    void runSimulation();

    // What the window shows, for tests.
    const QTableWidget* mainTable() const { return mainTable_; }
    const plotmere::SGraphCtl* graph() const { return graph_; }

private slots:
    void chooseProjectToOpen();
    void saveProjectAs();

private:
    void showProject();
    void showTable(QTableWidget* table, const DesignSummaryTable& summary);
    QString mainLineCode() const;

    StartupSession& session_;
    Project& project_;
    MessageBoxSink sink_;
    EngineLibrary engine_;
    EngineProgressDialog progress_;
    QLabel* projectText_ = nullptr;
    QLabel* explanation_ = nullptr;
    QTableWidget* mainTable_ = nullptr;
    QGroupBox* oilBox_ = nullptr;
    QTableWidget* oilTable_ = nullptr;
    plotmere::SGraphCtl* graph_ = nullptr;
};

}  // namespace tarnsize
