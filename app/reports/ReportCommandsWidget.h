#pragma once
// The report commands of step 9 ("Brief Report", "Detailed Report", "Old Report").
#include <QWidget>

namespace tarnsize {

class WizardHost;

class ReportCommandsWidget final : public QWidget {
    Q_OBJECT
public:
    explicit ReportCommandsWidget(WizardHost& host, QWidget* parent = nullptr);

    // The start-up state of the commands for the current distributor (see WizardPage::initForm).
    void initForm(bool startingUp);
    // Redraws the commands from the project (enabled states after a run).
    void refresh();

private:
    WizardHost& host_;
};

}  // namespace tarnsize
