#pragma once
// Step 8: "Run Simulation" and the design-table commands.
#include "wizard/WizardPage.h"

class QPushButton;

namespace tarnsize {

class DesignTableCommandsWidget;

class SimulatePage final : public WizardPage {
    Q_OBJECT
public:
    explicit SimulatePage(WizardHost& host, QWidget* parent = nullptr);

    void initForm(bool startingUp) override;
    void refresh() override;

private:
    QPushButton* runButton_ = nullptr;
    DesignTableCommandsWidget* designTables_ = nullptr;
};

}  // namespace tarnsize
