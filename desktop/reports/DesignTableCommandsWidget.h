#pragma once
// The design-table commands of step 8 ("Design Table", "Detailed Design Table") and their texts:
// MakeDesignTable runs the engine in its design-table mode for the chosen station, builds the
// document from the station's table and opens it; "Could not generate the report." when no document
// was made. T1 tells how long the station's record takes.
#include "core/run/DesignTableRun.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace tarnsize {

class WizardHost;

class DesignTableCommandsWidget final : public QWidget {
    Q_OBJECT
public:
    explicit DesignTableCommandsWidget(WizardHost& host, QWidget* parent = nullptr);

    // The start-up state of the commands for the current distributor (see WizardPage::initForm).
    void initForm(bool startingUp);
    // Redraws the commands from the project (T1's time for the chosen station).
    void refresh();

    // MakeDesignTable (kind). Returns the path of the document opened, or "" when none was made.
    QString makeDesignTable(DesignTableKind kind);

private:
    QString makeDesignTableUnguarded(DesignTableKind kind);

    WizardHost& host_;
    QLabel* intro_ = nullptr;    // T1
    QLabel* detailed_ = nullptr; // T2
    QPushButton* tableButton_ = nullptr;
    QPushButton* detailedButton_ = nullptr;
};

} // namespace tarnsize
