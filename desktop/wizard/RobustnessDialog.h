#pragma once
// "Check robustness" of step 9: runs the project's scenarios side by side (one progress window with
// Cancel), then shows every model's TSS removal per scenario with each scenario's recommendation,
// continuity error and missing record values at the foot (the oil/sediment line on a tab of its own when
// the edition shows it), a chart of the removal per model (a line per scenario, the objective drawn as a line) and
// the robust recommendation: the smallest model that meets the objective in every scenario. It opens
// within the screen; what does not fit scrolls, Close stays below.
#include "core/run/ScenarioRun.h"

#include <QDialog>

class QLabel;
class QProgressDialog;
class QTabWidget;
class QTableWidget;
class QChartView;
class QScrollArea;

namespace tarnsize {

class WizardHost;

class RobustnessDialog final : public QDialog {
    Q_OBJECT
public:
    // `mainLineCode` heads the model column ("BRX").
    RobustnessDialog(WizardHost& host, QString mainLineCode, QWidget* parent = nullptr);
    ~RobustnessDialog() override;

    // Runs the scenarios of the host's project with the progress window. True when they completed
    // (the dialog then shows them); false when they were cancelled (no message) or failed (the
    // failure shown through the host's messages).
    bool runScenarios();

    const QTableWidget* table() const { return table_; }
    // The oil/sediment line's table, on a tab beside the main line's when the edition shows that line.
    const QTableWidget* oilTable() const { return oilTable_; }
    const QLabel* robustLabel() const { return robust_; }
    const QLabel* notesLabel() const { return notes_; }
    const QChartView* chartView() const { return chartView_; }
    // The progress window while the scenarios run (null otherwise): tests press its Cancel.
    QProgressDialog* progressWindow() const { return progress_; }
    const ScenarioOutcome& outcome() const { return outcome_; }

private:
    void showOutcome();
    // Fills `table` with the removal of every model of one line (`oil`) per scenario that ran, each
    // scenario's recommendation, continuity error and missing record values.
    void fillTable(QTableWidget* table, bool oil);

    WizardHost& host_;
    QString mainLineCode_;
    ScenarioOutcome outcome_;
    QTableWidget* table_ = nullptr;
    QTableWidget* oilTable_ = nullptr;
    QTabWidget* lines_ = nullptr;
    QLabel* robust_ = nullptr;
    QLabel* notes_ = nullptr;
    QChartView* chartView_ = nullptr;
    QProgressDialog* progress_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

} // namespace tarnsize
