#include "desktop/wizard/RobustnessDialog.h"

#include "core/common/Message.h"
#include "core/project/NumberFormat.h"
#include "core/project/Project.h"
#include "core/startup/StartupSession.h"
#include "desktop/common/ScreenFit.h"
#include "desktop/wizard/WizardHost.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPen>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>
#include <exception>
#include <thread>

namespace tarnsize {

namespace {

const QString kRecommendedRowTitle = QStringLiteral("Recommended");
const QString kContinuityRowTitle = QStringLiteral("Continuity error (%)");
const QString kMissingRowTitle = QStringLiteral("Missing record values");
constexpr int kFootRows = 3; // the recommendation, the continuity error, the missing values
constexpr int kChartMinimumWidthPx = 420;
constexpr int kChartMinimumHeightPx = 260;
constexpr int kRowHeightPx = 22;
constexpr int kTabMarginPx = 4;      // the tab widget's frame around a table
constexpr int kDialogWidthPx = 1000; // at most: fits a 1024 x 768 screen, smaller screens scroll
constexpr int kDialogHeightPx = 700;

QString NameOrNone(const QString& name) { return name.isEmpty() ? QStringLiteral("none") : name; }

QString ProgressText(int done, int total) {
    return QStringLiteral("Running the scenarios side by side: %1 of %2 done").arg(done).arg(total);
}

} // namespace

RobustnessDialog::RobustnessDialog(WizardHost& host, QString mainLineCode, QWidget* parent)
    : QDialog(parent), host_(host), mainLineCode_(std::move(mainLineCode)) {
    setObjectName(QStringLiteral("robustnessDialog"));
    setWindowTitle(QStringLiteral("Check Robustness"));
    // The results scroll where the screen is smaller than they are; Close stays below them.
    auto* outer = new QVBoxLayout(this);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = ScrollingBody(body);
    outer->addWidget(scroll_, 1);
    auto* intro = new QLabel(QStringLiteral(
        "Each scenario sizes the project again with one input changed; the robust recommendation meets the "
        "objective in every scenario."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    const auto makeTable = [](const QString& name) {
        auto* table = new QTableWidget;
        table->setObjectName(name);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->setFocusPolicy(Qt::NoFocus);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        table->verticalHeader()->setDefaultSectionSize(kRowHeightPx);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return table;
    };
    table_ = makeTable(QStringLiteral("scenarioTable"));
    oilTable_ = makeTable(QStringLiteral("oilScenarioTable"));
    lines_ = new QTabWidget;
    lines_->setObjectName(QStringLiteral("scenarioLines"));
    lines_->addTab(table_, mainLineCode_);
    lines_->addTab(oilTable_, QStringLiteral("Oil/sediment line"));
    lines_->tabBar()->hide(); // shown when the oil/sediment line is sized
    chartView_ = new QChartView;
    chartView_->setObjectName(QStringLiteral("scenarioChart"));
    chartView_->setMinimumSize(kChartMinimumWidthPx, kChartMinimumHeightPx);
    chartView_->setRenderHint(QPainter::Antialiasing);
    robust_ = new QLabel;
    robust_->setObjectName(QStringLiteral("robustRecommendation"));
    robust_->setWordWrap(true);
    QFont bold = robust_->font();
    bold.setBold(true);
    robust_->setFont(bold);
    notes_ = new QLabel;
    notes_->setObjectName(QStringLiteral("scenarioNotes"));
    notes_->setWordWrap(true);
    notes_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The scenarios' meaning and warnings scroll when they outgrow the table's height.
    auto* notesArea = new QScrollArea;
    notesArea->setObjectName(QStringLiteral("scenarioNotesArea"));
    notesArea->setFrameShape(QFrame::NoFrame);
    notesArea->setWidgetResizable(true);
    notesArea->setWidget(notes_);
    // The table with the recommendation and the scenarios' meaning beside it; the chart below, full width.
    auto* top = new QHBoxLayout;
    top->addWidget(lines_, 0, Qt::AlignTop);
    auto* beside = new QVBoxLayout;
    beside->addWidget(robust_);
    beside->addWidget(notesArea, 1);
    top->addLayout(beside, 1);
    layout->addLayout(top);
    layout->addWidget(chartView_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
}

RobustnessDialog::~RobustnessDialog() = default;

bool RobustnessDialog::runScenarios() {
    const int total = static_cast<int>(ScenarioTable().size());
    const Project project = host_.project();
    ScenarioRun scenarios(host_.engine(), RunFolders{host_.session().installFolder().path(), host_.workFolder()},
                          QThread::idealThreadCount());

    QProgressDialog progress(ProgressText(0, total), QStringLiteral("Cancel"), 0, total, host_.window());
    progress.setObjectName(QStringLiteral("scenarioProgress"));
    progress.setWindowTitle(QStringLiteral("Check Robustness"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress_ = &progress;
    connect(&progress, &QProgressDialog::canceled, &progress, [&scenarios] { scenarios.requestCancel(); });
    progress.setMinimumDuration(0);
    progress.setValue(0); // shows the window (and, being modal, handles the events waiting)

    // The scenarios run on a thread of their own (each on a worker of its own); the window stays
    // responsive and hears of each scenario's end through its event queue.
    QEventLoop waiting;
    ScenarioOutcome outcome;
    std::thread worker([&] {
        try {
            outcome = scenarios.run(project, host_.session().edition().ShowOilLine, mainLineCode_,
                                    [&progress, total](int done, int) {
                                        QMetaObject::invokeMethod(
                                            &progress,
                                            [&progress, done, total] {
                                                progress.setValue(done);
                                                progress.setLabelText(ProgressText(done, total));
                                            },
                                            Qt::QueuedConnection);
                                    });
        } catch (const std::exception& e) {
            outcome = ScenarioOutcome{};
            outcome.message =
                Message{QStringLiteral("Check Robustness"), QString::fromLocal8Bit(e.what()), MessageIcon::Critical};
        }
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    worker.join();
    progress_ = nullptr;
    progress.close();

    outcome_ = outcome;
    if (outcome_.status == ScenarioOutcome::Status::Cancelled) return false;
    if (!outcome_.completed()) {
        host_.messages().show(outcome_.message.value_or(Message{
            QStringLiteral("Check Robustness"), QStringLiteral("The scenarios failed."), MessageIcon::Critical}));
        return false;
    }
    showOutcome();
    return true;
}

void RobustnessDialog::fillTable(QTableWidget* table, bool oil) {
    QList<const ScenarioResult*> columns;
    for (const ScenarioResult& result : outcome_.results)
        if (result.applies) columns.append(&result);
    const auto lineOf = [oil](const ScenarioResult* result) -> const DesignSummaryTable& {
        return oil ? result->oilTable : result->table;
    };
    const DesignSummaryTable& first = lineOf(columns.first());
    const int models = static_cast<int>(first.rows.size());

    table->clear();
    table->setColumnCount(static_cast<int>(columns.size()));
    table->setRowCount(models + kFootRows);
    QStringList headers;
    for (const ScenarioResult* column : columns) headers << column->name;
    table->setHorizontalHeaderLabels(headers);
    QStringList rowNames;
    for (const DesignSummaryRow& row : first.rows) rowNames << row.name;
    rowNames << kRecommendedRowTitle << kContinuityRowTitle << kMissingRowTitle;
    table->setVerticalHeaderLabels(rowNames);
    const auto put = [table](int row, int column, const QString& text, bool bold) {
        auto* cell = new QTableWidgetItem(text);
        cell->setTextAlignment(Qt::AlignCenter);
        if (bold) {
            QFont font = cell->font();
            font.setBold(true);
            cell->setFont(font);
        }
        table->setItem(row, column, cell);
    };
    for (int c = 0; c < columns.size(); ++c) {
        const DesignSummaryTable& summary = lineOf(columns[c]);
        for (int r = 0; r < models && r < summary.rows.size(); ++r) put(r, c, summary.rows[r].removalText, false);
        put(models, c, NameOrNone(summary.recommendedName()), true);
        put(models + 1, c, QString::number(columns[c]->continuityErrorPercent, 'f', 3), false);
        put(models + 2, c, QString::number(columns[c]->missingValueCount), false);
        if (columns[c]->continuityWarning) table->item(models + 1, c)->setToolTip(*columns[c]->continuityWarning);
    }
    table->setToolTip(QStringLiteral("TSS removal (%) of every model in each scenario"));
    // Every row and column shows: the table takes the size of its contents.
    table->resizeColumnsToContents();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    int width = table->verticalHeader()->sizeHint().width() + 2 * table->frameWidth();
    for (int c = 0; c < table->columnCount(); ++c) width += table->columnWidth(c);
    const int height =
        table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth() + table->rowCount() * kRowHeightPx;
    table->setFixedSize(width, height);
}

void RobustnessDialog::showOutcome() {
    QList<const ScenarioResult*> columns;
    for (const ScenarioResult& result : outcome_.results)
        if (result.applies) columns.append(&result);
    if (columns.isEmpty()) return;
    const DesignSummaryTable& first = columns.first()->table;
    const int models = static_cast<int>(first.rows.size());
    fillTable(table_, false);
    if (outcome_.oilLine) fillTable(oilTable_, true);
    lines_->setTabVisible(1, outcome_.oilLine);
    lines_->tabBar()->setVisible(outcome_.oilLine);
    lines_->setFixedSize(std::max(table_->width(), outcome_.oilLine ? oilTable_->width() : 0) + 2 * kTabMarginPx,
                         std::max(table_->height(), outcome_.oilLine ? oilTable_->height() : 0) + 2 * kTabMarginPx +
                             (outcome_.oilLine ? lines_->tabBar()->sizeHint().height() : 0));

    const Project& project = host_.project();
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("TSS removal by model and scenario"));
    auto* xAxis = new QCategoryAxis;
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int r = 0; r < models; ++r) xAxis->append(first.rows[r].name, r + 1);
    xAxis->setRange(1, std::max(models, 2));
    xAxis->setTitleText(mainLineCode_ + QStringLiteral(" model"));
    auto* yAxis = new QValueAxis;
    yAxis->setTitleText(QStringLiteral("Removal (%)"));
    yAxis->setLabelFormat(QStringLiteral("%d"));
    double lowest = project.TargetTss;
    for (const ScenarioResult* column : columns)
        for (const DesignSummaryRow& row : column->table.rows) lowest = std::min<double>(lowest, row.removal);
    yAxis->setRange(std::max(0.0, std::floor(lowest / 10.0) * 10.0), 100.0);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    for (const ScenarioResult* column : columns) {
        auto* series = new QLineSeries;
        series->setName(column->name);
        for (int r = 0; r < column->table.rows.size(); ++r) series->append(r + 1, column->table.rows[r].removal);
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    auto* objective = new QLineSeries;
    objective->setName(QStringLiteral("objective (%1 %)").arg(ShortestText(project.TargetTss)));
    objective->append(1, project.TargetTss);
    objective->append(std::max(models, 2), project.TargetTss);
    QPen dashed(Qt::black);
    dashed.setStyle(Qt::DashLine);
    dashed.setWidth(2);
    objective->setPen(dashed);
    chart->addSeries(objective);
    objective->attachAxis(xAxis);
    objective->attachAxis(yAxis);
    chart->legend()->setAlignment(Qt::AlignBottom);
    QChart* old = chartView_->chart();
    chartView_->setChart(chart);
    delete old;

    QString robust = QStringLiteral("Robust recommendation (meets the objective in every scenario): %1")
                         .arg(NameOrNone(outcome_.robustName()));
    if (outcome_.oilLine) robust += QStringLiteral("\nOil/sediment line: %1").arg(NameOrNone(outcome_.robustOilName()));
    robust_->setText(robust);
    QStringList notes;
    for (const ScenarioResult& result : outcome_.results)
        notes << QStringLiteral("%1: %2").arg(result.name, ScenarioLegend(result));
    for (const ScenarioResult& result : outcome_.results)
        if (result.continuityWarning)
            notes << QStringLiteral("Warning (%1): %2").arg(result.name, *result.continuityWarning);
    notes_->setText(notes.join(QStringLiteral("\n\n")));
    FitScrollingWindowOnScreen(*this, *scroll_, QSize(kDialogWidthPx, kDialogHeightPx));
}

} // namespace tarnsize
