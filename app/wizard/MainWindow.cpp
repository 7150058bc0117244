/*
 * Builds the desktop main window around a project and a startup session that the caller owns. It
 * offers a File menu and toolbar for opening and saving, a Run Simulation action, a one-line
 * project summary, the design summary tables and the runoff graph. Every path that can change what
 * is shown ends in showProject(): construction, a successful open, and any finished or failed run.
 * That function redraws the text and tables from project_ and the edition. Problems go to the
 * message-box sink; only openProject() also reports success through its result.
 */
#include "wizard/MainWindow.h"

#include "graphctl/SGraphCtl.h"
#include "project/NumberFormat.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "project/Units.h"
#include "run/DesignSummary.h"
#include "run/SimulationRun.h"
#include "startup/EditionSettings.h"
#include "startup/StartupSession.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarnsize {

namespace {

// Stands in for an empty edition MainLineCode when the run and the main summary table pick their
// line.
const QString kDefaultMainLineCode = QStringLiteral("BRX");
// The filter offers *.bzp first, so the dialogs start on project files while still allowing any
// file.
const QString kProjectFilter = QStringLiteral("Project files (*.bzp);;All files (*)");
const QColor kRecommendedRowColour(255, 255, 160);  // the highlighted recommended model

// Display-only tables: no editing, no selection, no row numbers, and columns stretched to the
// width.
QTableWidget* NewSummaryTable() {
    auto* table = new QTableWidget;
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return table;
}

}  // namespace

// An empty engineFolder is replaced by the executable's folder before EngineLibrary is
// constructed.
MainWindow::MainWindow(StartupSession& session, Project& project, const QString& engineFolder, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      project_(project),
      sink_(this),
      engine_(engineFolder.isEmpty() ? QCoreApplication::applicationDirPath() : engineFolder),
      progress_(this) {
    setWindowTitle(AppTitle(project_.BrandName));

    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* open = fileMenu->addAction(QStringLiteral("&Open Project..."), this, &MainWindow::chooseProjectToOpen);
    open->setShortcut(QKeySequence::Open);
    QAction* save = fileMenu->addAction(QStringLiteral("Save Project &As..."), this, &MainWindow::saveProjectAs);
    save->setShortcut(QKeySequence::SaveAs);
    fileMenu->addSeparator();
    fileMenu->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    // The run action sits directly on the menu bar, so F5 and a single click start a run without
    // opening a menu.
    QAction* run = menuBar()->addAction(QStringLiteral("&Run Simulation"), this, &MainWindow::runSimulation);
    run->setShortcut(Qt::Key_F5);
    // The toolbar reuses the same actions, so their shortcuts and slots are shared rather than
    // duplicated.
    QToolBar* toolbar = addToolBar(QStringLiteral("Project"));
    toolbar->addAction(open);
    toolbar->addAction(save);
    toolbar->addAction(run);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    projectText_ = new QLabel;
    projectText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    explanation_ = new QLabel;
    explanation_->setWordWrap(true);
    layout->addWidget(projectText_);
    layout->addWidget(explanation_);

    auto* splitter = new QSplitter(Qt::Horizontal);
    auto* tables = new QWidget;
    auto* tablesLayout = new QVBoxLayout(tables);
    tablesLayout->setContentsMargins(0, 0, 0, 0);
    mainTable_ = NewSummaryTable();
    tablesLayout->addWidget(mainTable_);
    oilBox_ = new QGroupBox(QStringLiteral("Oil/sediment line"));
    auto* oilLayout = new QVBoxLayout(oilBox_);
    oilTable_ = NewSummaryTable();
    oilLayout->addWidget(oilTable_);
    tablesLayout->addWidget(oilBox_);
    splitter->addWidget(tables);
    // Graph problems go to the same message-box sink as the window's own messages.
    graph_ = new plotmere::SGraphCtl;
    graph_->SetMessageSink(&sink_);
    graph_->setMinimumSize(480, 360);
    splitter->addWidget(graph_);
    // Extra width goes to the graph; 460 and 740 are only the starting split, which the user can
    // drag.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({460, 740});
    layout->addWidget(splitter, 1);
    setCentralWidget(central);
    resize(1200, 720);
    // Called last, once every label and table exists, so the window opens showing the current
    // project.
    showProject();
}

MainWindow::~MainWindow() = default;

QString MainWindow::mainLineCode() const {
    const QString code = session_.edition().MainLineCode;
    return code.isEmpty() ? kDefaultMainLineCode : code;
}

// A failed read shows its problem and returns false without touching InstallFolder or the display.
bool MainWindow::openProject(const QString& path) {
    if (auto problem = ReadProjectFile(project_, path, session_.projectFileHooks())) {
        sink_.show(*problem);
        return false;
    }
    // Set after the read, so InstallFolder always names this session's installation folder,
    // whatever the read left there.
    project_.InstallFolder = session_.installFolder().path();
    showProject();
    return true;
}

void MainWindow::chooseProjectToOpen() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open Project"), QString(), kProjectFilter);
    // A cancelled dialog gives an empty path and nothing happens; openProject() shows any problem
    // itself, so its result is not needed here.
    if (!path.isEmpty()) openProject(path);
}

void MainWindow::saveProjectAs() {
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Save Project"), QString(), kProjectFilter);
    // A cancelled dialog gives an empty name, so nothing is written.
    if (chosen.isEmpty()) return;
    if (auto problem = WriteProjectFile(project_, ProjectSaveName(chosen))) sink_.show(*problem);
}

// The wait cursor covers only the engine run; the progress dialog is closed and the cursor
// restored before any message box appears.
void MainWindow::runSimulation() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SimulationRun run(engine_, RunFolders{session_.installFolder().path(), QString()}, &progress_);
    const RunOutcome outcome = run.run(project_, session_.edition().ShowOilLine, mainLineCode());
    progress_.progressClose();
    QApplication::restoreOverrideCursor();
    // An incomplete run may carry no message; the display is redrawn either way, so the tables
    // follow the project's current ResultsAvailable.
    if (!outcome.completed()) {
        if (outcome.message) sink_.show(*outcome.message);
        showProject();
        return;
    }
    // A derived-series problem is shown, but the run still counts as complete and the graph is
    // drawn.
    if (!outcome.derivedSeriesProblem.isEmpty()) sink_.show(outcome.derivedSeriesProblem);

    // The cumulative runoff volume of the run, also kept as "temp.svg" for the reports.
    const GraphTitles titles = CumulativeRunoffGraphTitles(project_);
    // The graph reads the time series from the same RunFolders the run was given: the installation
    // folder and an empty second folder.
    graph_->DisplayTimeseries(RunFolders{session_.installFolder().path(), QString()}.timeseriesFilePath(), 3, true);
    graph_->SetTitle(titles.mainTitle, titles.subTitle);
    graph_->SaveAsSVG(session_.installFolder().path() + QStringLiteral("/temp.svg"));
    showProject();
}

void MainWindow::showProject() {
    const UnitLabels labels = LabelsFor(project_);
    // With a blank location and a non-empty StationId, the state and ID stand in; StationState
    // "WA" and StationId "9021" give "WA 9021".
    QString station = project_.StationLocation.trimmed();
    if (station.isEmpty() && !project_.StationId.isEmpty()) station = project_.StationState + QStringLiteral(" ") + project_.StationId;
    // %2%3 has no space between them, so any separator between area and unit must come from
    // AreaLabel.
    projectText_->setText(QStringLiteral("Project: %1    Area: %2%3, imperviousness %4 %    Station: %5    Target TSS removal: %6 %")
                              .arg(project_.ProjectName.isEmpty() ? QStringLiteral("(new project)") : project_.ProjectName,
                                   ShortestText(project_.TotalArea), labels.AreaLabel, ShortestText(project_.Imperviousness),
                                   station.isEmpty() ? QStringLiteral("(none chosen)") : station,
                                   ShortestText(project_.TargetTss)));
    explanation_->setText(DesignSummaryExplanation(project_.ResultsAvailable, project_.BrandName));
    // Tables are only filled when results exist; otherwise clear() and setRowCount(0) leave them
    // with no headers and no rows.
    if (project_.ResultsAvailable) {
        showTable(mainTable_, MainLineSummary(project_, mainLineCode()));
        showTable(oilTable_, OilLineSummary(project_));
    } else {
        mainTable_->clear();
        mainTable_->setRowCount(0);
        oilTable_->clear();
        oilTable_->setRowCount(0);
    }
    oilBox_->setVisible(session_.edition().ShowOilLine);
}

// Each row gives at most three cells, further limited by the header's column count. Recommended
// rows get only a light yellow background here, and other rows keep the default look.
void MainWindow::showTable(QTableWidget* table, const DesignSummaryTable& summary) {
    // clear() removes the old header labels too, so they are set again right after.
    table->clear();
    table->setColumnCount(summary.header.size());
    table->setHorizontalHeaderLabels(summary.header);
    table->setRowCount(summary.rows.size());
    for (int r = 0; r < summary.rows.size(); ++r) {
        const DesignSummaryRow& row = summary.rows[r];
        const QStringList cells{row.name, row.removalText, row.runoffText};
        for (int c = 0; c < cells.size() && c < table->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            if (row.recommended) item->setBackground(kRecommendedRowColour);
            table->setItem(r, c, item);
        }
    }
}

}  // namespace tarnsize
