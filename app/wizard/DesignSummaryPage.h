#pragma once
// Step 9: the design summary of each model line with the recommended model highlighted, the
// explanation of the results, the cumulative runoff graph, the report and graph commands and
// "Save project".
#include "wizard/WizardPage.h"

class QGroupBox;
class QLabel;
class QTableWidget;

namespace plotmere {
class SGraphCtl;
}

namespace tarnsize {

class GraphCommandsWidget;
class ReportCommandsWidget;
struct DesignSummaryTable;

class DesignSummaryPage final : public WizardPage {
    Q_OBJECT
public:
    explicit DesignSummaryPage(WizardHost& host, QWidget* parent = nullptr);

    void initForm(bool startingUp) override;
    void refresh() override;
    bool finish() override;

    // The cumulative runoff graph of a completed run (the time-series file `timeseriesFile`), also
    // saved as `svgFile` for the reports. A graph or file problem is a message.
    void showRunGraph(const QString& timeseriesFile, const QString& svgFile);

    const QTableWidget* mainTable() const { return mainTable_; }
    const QTableWidget* oilTable() const { return oilTable_; }
    const plotmere::SGraphCtl* graph() const { return graph_; }

private:
    void showTable(QTableWidget* table, const DesignSummaryTable& summary);

    QLabel* explanation_ = nullptr;
    QGroupBox* mainBox_ = nullptr;
    QTableWidget* mainTable_ = nullptr;
    QGroupBox* oilBox_ = nullptr;
    QTableWidget* oilTable_ = nullptr;
    plotmere::SGraphCtl* graph_ = nullptr;
    ReportCommandsWidget* reportCommands_ = nullptr;
    GraphCommandsWidget* graphCommands_ = nullptr;
};

}  // namespace tarnsize
