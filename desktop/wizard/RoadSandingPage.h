#pragma once
// Step 7: road sanding (not offered by every distributor): the average winter sand load and the
// sanding months. A change clears the last results.
#include "desktop/wizard/WizardPage.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tarnsize {

class RoadSandingPage final : public WizardPage {
    Q_OBJECT
public:
    explicit RoadSandingPage(WizardHost& host, QWidget* parent = nullptr);

    void initForm(bool startingUp) override;
    void refresh() override;

    QLineEdit* loadBox() const { return load_; }
    QLabel* loadCaption() const { return loadCaption_; }

private:
    QLabel* loadCaption_ = nullptr;
    QLineEdit* load_ = nullptr;
    QComboBox* start_ = nullptr;
    QComboBox* end_ = nullptr;
};

} // namespace tarnsize
