#pragma once
// The side panel: the picture button and the document, design and web links of the distributor.
#include <QWidget>

namespace tarnsize {

class WizardHost;

class SidePanelWidget final : public QWidget {
    Q_OBJECT
public:
    explicit SidePanelWidget(WizardHost& host, QWidget* parent = nullptr);

    // The start-up state of the commands for the current distributor (see WizardPage::initForm).
    void initForm(bool startingUp);
    // Redraws the commands from the project (enabled states after a run).
    void refresh();

private:
    WizardHost& host_;
};

}  // namespace tarnsize
