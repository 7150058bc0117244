#pragma once
// Step 6: the loading function and its parameters. Choosing a function shows the parameter frames it
// uses; a parameter box stores its number (an empty or non-numeric box stores 0) and a changed value
// clears the last results; "Default" puts the constants back. Leaving the step checks the boxes of the
// chosen function against their ranges.
#include "desktop/wizard/WizardPage.h"

#include <array>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarnsize {

struct Project;

class TssLoadingPage final : public WizardPage {
    Q_OBJECT
public:
    explicit TssLoadingPage(WizardHost& host, QWidget* parent = nullptr);

    void initForm(bool startingUp) override;
    void refresh() override;
    // Leaving the step: every box of the chosen function holds a number within its range.
    bool finish() override;

    static constexpr int kMethodCount = 4;

    // The controls, for tests (parameter boxes by object name: "buildupPower", "emc", ...).
    QRadioButton* option(int method) const { return options_[static_cast<size_t>(method)]; }
    QLineEdit* parameterBox(const QString& objectName) const;
    QGroupBox* frame(const QString& objectName) const;
    QPushButton* defaultButton() const { return default_; }

private:
    struct Parameter {
        QLineEdit* box;
        float Project::*field;
        const char* pattern;
    };
    void choose(int method);
    void showFrames(int method);
    void showValues();

    std::array<QRadioButton*, kMethodCount> options_{};
    QLabel* winterExplanation_ = nullptr;
    QGroupBox* buildup_ = nullptr;
    QGroupBox* availability_ = nullptr;
    QGroupBox* emc_ = nullptr;
    QGroupBox* power_ = nullptr;
    QGroupBox* winter_ = nullptr;
    QComboBox* winterStart_ = nullptr;
    QComboBox* winterEnd_ = nullptr;
    QPushButton* default_ = nullptr;
    std::vector<Parameter> parameters_;
    bool winterOffered_ = true;
    bool showing_ = false;
};

} // namespace tarnsize
