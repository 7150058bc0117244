#pragma once
// Step 8: the instruction naming the brand, "Run Simulation" (the run, then the design summary), the
// explanation of what the run recommends, and the design-table commands.
#include "desktop/wizard/WizardPage.h"

class QLabel;
class QPushButton;

namespace tarnsize {

class DesignTableCommandsWidget;

class SimulatePage final : public WizardPage {
    Q_OBJECT
public:
    explicit SimulatePage(WizardHost& host, QWidget* parent = nullptr);

    void initForm(bool startingUp) override;
    void refresh() override;

    QPushButton* runButton() const { return runButton_; }

private:
    QLabel* instruction_ = nullptr;
    QLabel* explanation_ = nullptr;
    QPushButton* runButton_ = nullptr;
    DesignTableCommandsWidget* designTables_ = nullptr;
};

} // namespace tarnsize
