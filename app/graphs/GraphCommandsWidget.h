#pragma once
// The graph commands of step 9 and the "Graph" window they open.
#include <QWidget>

namespace tarnsize {

class WizardHost;

class GraphCommandsWidget final : public QWidget {
    Q_OBJECT
public:
    explicit GraphCommandsWidget(WizardHost& host, QWidget* parent = nullptr);

    // The start-up state of the commands for the current distributor (see WizardPage::initForm).
    void initForm(bool startingUp);
    // Redraws the commands from the project (enabled states after a run).
    void refresh();
    // Closes the results graph window (its tag set to "Unload" first); nothing when none is open.
    void closeGraphWindow();

private:
    WizardHost& host_;
};

}  // namespace tarnsize
