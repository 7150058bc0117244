#pragma once
// The design-table commands of step 8 ("Design Table", "Detailed Design Table") and their texts.
#include <QWidget>

namespace tarnsize {

class WizardHost;

class DesignTableCommandsWidget final : public QWidget {
    Q_OBJECT
public:
    explicit DesignTableCommandsWidget(WizardHost& host, QWidget* parent = nullptr);

    // The start-up state of the commands for the current distributor (see WizardPage::initForm).
    void initForm(bool startingUp);
    // Redraws the commands from the project (enabled states after a run).
    void refresh();

private:
    WizardHost& host_;
};

}  // namespace tarnsize
