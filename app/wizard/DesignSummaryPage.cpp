/*
 * Builds the design summary step. The left column holds the explanation and two read-only summary
 * tables, one for the main line and one for the oil/sediment line; the right column holds the
 * runoff graph and the report and graph command widgets. refresh() rebuilds the box title,
 * explanation and tables from the host's project and session, then forwards to both command
 * widgets. initForm() forwards the start-up state the same way. The tables are filled only when
 * the project has results; otherwise they are emptied.
 */
#include "wizard/DesignSummaryPage.h"

#include "common/Message.h"
#include "graphctl/SGraphCtl.h"
#include "graphs/GraphCommandsWidget.h"
#include "project/Project.h"
#include "reports/ReportCommandsWidget.h"
#include "run/DesignSummary.h"
#include "startup/EditionSettings.h"
#include "startup/StartupSession.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnsize {

namespace {

// Used whenever the edition leaves MainLineCode empty, both in the box title and in the main line
// summary.
const QString kDefaultMainLineCode = QStringLiteral("BRX");
const QColor kRecommendedRowBack(15, 80, 139);  // &H8B500F as RGB
const QColor kRecommendedRowText(Qt::white);
const QColor kOtherRowText(0, 0, 128);          // dark blue

// Tables are display only: no editing, no selection, no row numbers, and columns stretched to
// share the width.
QTableWidget* NewSummaryTable() {
    auto* table = new QTableWidget;
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return table;
}

QString MainLineCode(const StartupSession& session) {
    const QString code = session.edition().MainLineCode;
    return code.isEmpty() ? kDefaultMainLineCode : code;
}

}  // namespace

// The left column gets stretch 2 against 3 for the graph side; inside it the main table gets twice
// the height of the oil table.
DesignSummaryPage::DesignSummaryPage(WizardHost& host, QWidget* parent) : WizardPage(host, kDesignSummaryStep, parent) {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    explanation_ = new QLabel;
    explanation_->setWordWrap(true);
    left->addWidget(explanation_);
    mainBox_ = new QGroupBox;
    auto* mainLayout = new QVBoxLayout(mainBox_);
    mainTable_ = NewSummaryTable();
    mainLayout->addWidget(mainTable_);
    left->addWidget(mainBox_, 2);
    oilBox_ = new QGroupBox(QStringLiteral("Oil/sediment line"));
    auto* oilLayout = new QVBoxLayout(oilBox_);
    oilTable_ = NewSummaryTable();
    oilLayout->addWidget(oilTable_);
    left->addWidget(oilBox_, 1);
    layout->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    graph_ = new plotmere::SGraphCtl;
    // Graph problems are reported through the host's message sink instead of being returned.
    graph_->SetMessageSink(&host.messages());
    graph_->setMinimumSize(360, 260);
    right->addWidget(graph_, 1);
    reportCommands_ = new ReportCommandsWidget(host);
    graphCommands_ = new GraphCommandsWidget(host);
    right->addWidget(reportCommands_);
    right->addWidget(graphCommands_);
    layout->addLayout(right, 3);
}

void DesignSummaryPage::initForm(bool startingUp) {
    reportCommands_->initForm(startingUp);
    graphCommands_->initForm(startingUp);
}

void DesignSummaryPage::refresh() {
    Project& project = host().project();
    const StartupSession& session = host().session();
    // For example, with BrandName "Brand" and an empty edition code the title reads "Brand BRX
    // recommendation".
    mainBox_->setTitle(project.BrandName + QStringLiteral(" ") + MainLineCode(session) + QStringLiteral(" recommendation"));
    explanation_->setText(DesignSummaryExplanation(project.ResultsAvailable, project.BrandName));
    if (project.ResultsAvailable) {
        showTable(mainTable_, MainLineSummary(project, MainLineCode(session)));
        showTable(oilTable_, OilLineSummary(project));
    } else {
        // clear() drops the items and the header labels, and setRowCount(0) removes the empty rows
        // it leaves behind.
        for (QTableWidget* table : {mainTable_, oilTable_}) {
            table->clear();
            table->setRowCount(0);
        }
    }
    // Visibility follows the edition alone, so a hidden oil box may still hold a filled table.
    oilBox_->setVisible(session.edition().ShowOilLine);
    reportCommands_->refresh();
    graphCommands_->refresh();
}

bool DesignSummaryPage::finish() {
    // The graph window is closed only when there are results; the step can always be left, since
    // finish() returns true.
    if (host().project().ResultsAvailable) graphCommands_->closeGraphWindow();
    return true;
}

// SaveAsSVG comes after SetTitle, so the saved picture carries the titles just set.
void DesignSummaryPage::showRunGraph(const QString& timeseriesFile, const QString& svgFile) {
    const GraphTitles titles = CumulativeRunoffGraphTitles(host().project());
    graph_->DisplayTimeseries(timeseriesFile, 3, true);
    graph_->SetTitle(titles.mainTitle, titles.subTitle);
    graph_->SaveAsSVG(svgFile);
}

// Each row gives at most three cells (name, removal, runoff), further limited by the header's
// column count. A two-label header shows only name and removal; a four-label header leaves its
// fourth column empty. Recommended rows are white on dark blue, and the others are dark blue text
// on the default background.
void DesignSummaryPage::showTable(QTableWidget* table, const DesignSummaryTable& summary) {
    // clear() also removes the previous header labels, so the labels are set again below.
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
            if (row.recommended) {
                item->setBackground(kRecommendedRowBack);
                item->setForeground(kRecommendedRowText);
            } else {
                item->setForeground(kOtherRowText);
            }
            table->setItem(r, c, item);
        }
    }
}

}  // namespace tarnsize
