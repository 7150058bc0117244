#include "desktop/wizard/DesignSummaryPage.h"

#include "core/common/Message.h"
#include "core/project/Project.h"
#include "core/run/DesignSummary.h"
#include "core/run/SimulationRun.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/StartupSession.h"
#include "desktop/graphs/GraphCommandsWidget.h"
#include "desktop/reports/ReportCommandsWidget.h"
#include "desktop/wizard/RobustnessDialog.h"
#include "graphctl/GraphError.h"
#include "graphctl/SGraphCtl.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace tarnsize {

const QColor DesignSummaryPage::kRecommendedRowBack(15, 80, 139); // &H8B500F
const QColor DesignSummaryPage::kRecommendedRowText(255, 255, 255);
const QColor DesignSummaryPage::kOtherRowBack(255, 255, 255);
const QColor DesignSummaryPage::kOtherRowText(15, 80, 139); // &H8B500F

namespace {

const QString kDefaultMainLineCode = QStringLiteral("BRX");
constexpr int kCumulativeRunoffSeries = 3; // "Cumulative Runoff Volume" of the run's time-series file

// Table geometry (twips at 15 per pixel).
constexpr int kColumnWidthPx = 1400 / 15;
constexpr int kNameColumnWithRunoffPx = 1200 / 15;
constexpr int kRunoffColumnWithRunoffPx = 1600 / 15;
constexpr int kHeaderHeightPx = 450 / 15;
constexpr int kDesignSummaryRowHeightPx = 20;
constexpr int kRunoffColumn = 2;

QTableWidget* NewSummaryTable(const QString& name) {
    auto* table = new QTableWidget;
    table->setObjectName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(kDesignSummaryRowHeightPx);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | static_cast<Qt::Alignment>(Qt::TextWordWrap));
    table->horizontalHeader()->setFixedHeight(kHeaderHeightPx);
    table->setWordWrap(true);
    // Every row shows: the table takes the size of its columns and rows.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return table;
}

QString MainLineCode(const StartupSession& session) {
    const QString code = session.edition().MainLineCode;
    return code.isEmpty() ? kDefaultMainLineCode : code;
}

} // namespace

DesignSummaryPage::DesignSummaryPage(WizardHost& host, QWidget* parent) : WizardPage(host, kDesignSummaryStep, parent) {
    setObjectName(QStringLiteral("designSummaryPage"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    explanation_ = new QLabel;
    explanation_->setObjectName(QStringLiteral("summaryExplanation"));
    explanation_->setWordWrap(true);
    left->addWidget(explanation_);
    continuityWarning_ = new QLabel;
    continuityWarning_->setObjectName(QStringLiteral("continuityWarning"));
    continuityWarning_->setWordWrap(true);
    continuityWarning_->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    continuityWarning_->hide();
    left->addWidget(continuityWarning_);
    auto* tables = new QHBoxLayout;
    mainBox_ = new QGroupBox;
    mainBox_->setObjectName(QStringLiteral("mainLineBox"));
    auto* mainLayout = new QVBoxLayout(mainBox_);
    mainTable_ = NewSummaryTable(QStringLiteral("mainTable"));
    mainLayout->addWidget(mainTable_);
    tables->addWidget(mainBox_, 0, Qt::AlignTop);
    oilBox_ = new QGroupBox(QStringLiteral("QLT recommendation"));
    oilBox_->setObjectName(QStringLiteral("oilLineBox"));
    auto* oilLayout = new QVBoxLayout(oilBox_);
    oilTable_ = NewSummaryTable(QStringLiteral("oilTable"));
    oilLayout->addWidget(oilTable_);
    tables->addWidget(oilBox_, 0, Qt::AlignTop);
    tables->addStretch(1);
    left->addLayout(tables, 1);

    auto* save = new QHBoxLayout;
    saveButton_ = new QPushButton(QStringLiteral("Save project"));
    saveButton_->setObjectName(QStringLiteral("saveProject"));
    connect(saveButton_, &QPushButton::clicked, this, [this] { this->host().saveProject(); });
    auto* saveLabel = new QLabel(QStringLiteral("Save the project to a file to open it again later."));
    saveLabel->setWordWrap(true);
    save->addWidget(saveButton_);
    save->addWidget(saveLabel, 1);
    left->addLayout(save);
    layout->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    graph_ = new plotmere::SGraphCtl;
    graph_->setObjectName(QStringLiteral("runGraph"));
    graph_->SetMessageSink(&host.messages());
    graph_->setMinimumSize(320, 240);
    graphStack_ = new QStackedWidget;
    graphStack_->addWidget(graph_);
    auto* noGraph = new QLabel(QStringLiteral("The cumulative runoff graph shows here after a run."));
    noGraph->setObjectName(QStringLiteral("noGraph"));
    noGraph->setAlignment(Qt::AlignCenter);
    noGraph->setWordWrap(true);
    noGraph->setFrameShape(QFrame::StyledPanel);
    graphStack_->addWidget(noGraph);
    right->addWidget(graphStack_, 1);
    reportCommands_ = new ReportCommandsWidget(host);
    graphCommands_ = new GraphCommandsWidget(host);
    right->addWidget(reportCommands_);
    right->addWidget(graphCommands_);
    auto* robustness = new QHBoxLayout;
    robustnessButton_ = new QPushButton(QStringLiteral("Check robustness"));
    robustnessButton_->setObjectName(QStringLiteral("checkRobustness"));
    robustnessButton_->setToolTip(
        QStringLiteral("Size again with more rain, finer particles and a heavier loading, and find the model that "
                       "meets the objective in every case."));
    connect(robustnessButton_, &QPushButton::clicked, this, &DesignSummaryPage::checkRobustness);
    auto* robustnessLabel = new QLabel(QStringLiteral("More rain, finer particles, heavier loading"));
    robustnessLabel->setWordWrap(true);
    robustness->addWidget(robustnessButton_);
    robustness->addWidget(robustnessLabel, 1);
    right->addLayout(robustness);
    layout->addLayout(right, 4);
}

void DesignSummaryPage::initForm(bool startingUp) {
    reportCommands_->initForm(startingUp);
    graphCommands_->initForm(startingUp);
}

bool DesignSummaryPage::resultsShown() const {
    const Project& project = host().project();
    const QString work = host().workFolder();
    return project.ResultsAvailable && QFileInfo::exists(work + QStringLiteral("/temp.out")) &&
           QFileInfo::exists(work + QStringLiteral("/temp.tsf")) && !runGraphFile_.isEmpty() &&
           QFileInfo::exists(runGraphFile_);
}

void DesignSummaryPage::refresh() {
    const Project& project = host().project();
    const StartupSession& session = host().session();
    mainBox_->setTitle(project.BrandName + QStringLiteral(" ") + MainLineCode(session) +
                       QStringLiteral(" recommendation"));
    const bool shown = resultsShown();
    // With results but no model meeting the objective, the page says so instead of pointing at a
    // highlighted row that is not there.
    explanation_->setText(shown && project.RecommendedModel < 1
                              ? NoModelMeetsExplanation(project)
                              : DesignSummaryExplanation(shown, project.BrandName, host().stepNumber(kSimulateStep)));
    const std::optional<QString> warning = shown ? ContinuityWarning(project.ContinuityError) : std::nullopt;
    continuityWarning_->setText(warning ? QStringLiteral("Warning: ") + *warning : QString());
    continuityWarning_->setVisible(warning.has_value());
    const bool runoffObjective = project.OptionalObjectiveType == kObjectiveRunoffVolume;
    if (shown) {
        showTable(mainTable_, MainLineSummary(project, MainLineCode(session)));
        showTable(oilTable_, OilLineSummary(project));
    } else {
        // The headers stay; the rows come with the next run.
        const DesignSummaryTable mainEmpty = MainLineSummary(project, MainLineCode(session));
        const DesignSummaryTable oilEmpty = OilLineSummary(project);
        for (auto [table, header] : {std::pair{mainTable_, mainEmpty.header}, std::pair{oilTable_, oilEmpty.header}}) {
            table->clear();
            table->setRowCount(0);
            table->setColumnCount(header.size());
            table->setHorizontalHeaderLabels(header);
        }
    }
    for (QTableWidget* table : {mainTable_, oilTable_}) {
        layOutColumns(table, runoffObjective);
        table->setEnabled(shown);
    }
    graphStack_->setCurrentIndex(shown ? 0 : 1);
    oilBox_->setVisible(session.edition().ShowOilLine);
    reportCommands_->refresh();
    graphCommands_->refresh();
    reportCommands_->setEnabled(shown);
    graphCommands_->setEnabled(shown);
    robustnessButton_->setEnabled(shown);
}

void DesignSummaryPage::checkRobustness() {
    try {
        RobustnessDialog dialog(host(), MainLineCode(host().session()), host().window());
        if (dialog.runScenarios()) dialog.exec();
    } catch (const std::exception& e) {
        host().messages().show(
            Message{QStringLiteral("Check Robustness"), QString::fromLocal8Bit(e.what()), MessageIcon::Critical});
    }
}

bool DesignSummaryPage::finish() {
    if (host().project().ResultsAvailable) graphCommands_->closeGraphWindow();
    return true;
}

void DesignSummaryPage::closeGraphWindow() { graphCommands_->closeGraphWindow(); }

bool DesignSummaryPage::showRunGraph(const QString& timeseriesFile) {
    const GraphTitles titles = CumulativeRunoffGraphTitles(host().project());
    try {
        graph_->DisplayTimeseries(timeseriesFile, kCumulativeRunoffSeries, true);
        if (!graph_->Loaded()) return false; // the read failure has been shown
        graph_->SetTitle(titles.mainTitle, titles.subTitle);
        graph_->SaveAsSVG(runGraphFile_);
    } catch (const plotmere::GraphError& e) {
        host().messages().show(
            Message{QStringLiteral("Cumulative Runoff Graph"),
                    QStringLiteral("The cumulative runoff graph could not be made:\r\n\r\n") + e.description(),
                    MessageIcon::Warning});
        return false;
    }
    return true;
}

void DesignSummaryPage::layOutColumns(QTableWidget* table, bool runoffObjective) {
    if (table->columnCount() < 3) table->setColumnCount(3);
    QHeaderView* header = table->horizontalHeader();
    header->resizeSection(0, runoffObjective ? kNameColumnWithRunoffPx : kColumnWidthPx);
    header->resizeSection(1, kColumnWidthPx);
    header->resizeSection(kRunoffColumn, runoffObjective ? kRunoffColumnWithRunoffPx : kColumnWidthPx);
    table->setColumnHidden(kRunoffColumn, !runoffObjective);
    int width = 2 * table->frameWidth();
    for (int c = 0; c < table->columnCount(); ++c) {
        if (!table->isColumnHidden(c)) width += table->columnWidth(c);
    }
    const int height = 2 * table->frameWidth() + kHeaderHeightPx + table->rowCount() * kDesignSummaryRowHeightPx;
    table->setFixedSize(width, height);
}

void DesignSummaryPage::showTable(QTableWidget* table, const DesignSummaryTable& summary) {
    table->clear();
    table->setColumnCount(summary.header.size());
    table->setHorizontalHeaderLabels(summary.header);
    table->setRowCount(summary.rows.size());
    for (int r = 0; r < summary.rows.size(); ++r) {
        const DesignSummaryRow& row = summary.rows[r];
        const QStringList cells{row.name, row.removalText, row.runoffText};
        for (int c = 0; c < cells.size() && c < table->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(row.recommended ? kRecommendedRowBack : kOtherRowBack);
            item->setForeground(row.recommended ? kRecommendedRowText : kOtherRowText);
            table->setItem(r, c, item);
        }
    }
}

} // namespace tarnsize
