#pragma once
// Step 9: the design summary. With results (the run's report file, time-series file and graph file
// all present), the explanation names the brand, each model line's table shows every model with
// its TSS removal and treated runoff volume, the recommended row in the brand's dark blue with white
// text and the other rows in dark blue on white, and the report and graph commands are enabled;
// the "Runoff Volume (%)" column shows only with the "Runoff Volume %" objective. Without results
// the explanation asks for a run and the tables and commands are disabled. The page also shows the
// cumulative runoff graph of the run, "Check robustness" (the scenarios) and "Save project".
#include "desktop/wizard/WizardPage.h"

#include <QColor>

class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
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
    // Row colours of the result tables (&H8B500F is RGB(15, 80, 139)).
    static const QColor kRecommendedRowBack;
    static const QColor kRecommendedRowText;
    static const QColor kOtherRowBack;
    static const QColor kOtherRowText;

    explicit DesignSummaryPage(WizardHost& host, QWidget* parent = nullptr);

    void initForm(bool startingUp) override;
    void refresh() override;
    bool finish() override;
    // Closes the results graph window of the step's graph commands (at exit).
    void closeGraphWindow();

    // The graph file a run renders the cumulative runoff graph into (its presence is one of the three
    // conditions for showing results).
    void setRunGraphFile(const QString& path) { runGraphFile_ = path; }

    // Draws the cumulative runoff graph of a completed run (series 3 of `timeseriesFile`) with the
    // project's titles and saves it as the run graph file. A graph or file problem is a message;
    // returns whether the graph file was written.
    bool showRunGraph(const QString& timeseriesFile);

    // Whether the three result files exist and the project holds the results of a run.
    bool resultsShown() const;

    const QTableWidget* mainTable() const { return mainTable_; }
    const QTableWidget* oilTable() const { return oilTable_; }
    const QLabel* explanation() const { return explanation_; }
    // The run's water balance warning (hidden while the balance lies within its limit).
    const QLabel* continuityWarning() const { return continuityWarning_; }
    const plotmere::SGraphCtl* graph() const { return graph_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* robustnessButton() const { return robustnessButton_; }
    ReportCommandsWidget* reportCommands() const { return reportCommands_; }

    // "Check robustness": runs the scenarios and shows them in their window (modal) when they completed.
    void checkRobustness();

private:
    void showTable(QTableWidget* table, const DesignSummaryTable& summary);
    void layOutColumns(QTableWidget* table, bool runoffObjective);

    QString runGraphFile_;
    QLabel* explanation_ = nullptr;
    QLabel* continuityWarning_ = nullptr;
    QGroupBox* mainBox_ = nullptr;
    QTableWidget* mainTable_ = nullptr;
    QGroupBox* oilBox_ = nullptr;
    QTableWidget* oilTable_ = nullptr;
    plotmere::SGraphCtl* graph_ = nullptr;
    QStackedWidget* graphStack_ = nullptr;
    ReportCommandsWidget* reportCommands_ = nullptr;
    GraphCommandsWidget* graphCommands_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* robustnessButton_ = nullptr;
};

} // namespace tarnsize
