#pragma once
// The home page: a welcome line, a short description of the program and a line on its development
// partners, each naming the brand; the "New Project" and "Open Existing Project" commands; the
// affiliate logo and the distribution label of the distributor; and the "Disclaimer" link (help
// topic 3). The page covers Back and Next.
#include "desktop/wizard/WizardPage.h"

class QLabel;
class QPushButton;

namespace tarnsize {

class HomePage final : public WizardPage {
    Q_OBJECT
public:
    explicit HomePage(WizardHost& host, QWidget* parent = nullptr);

    void initForm(bool startingUp) override;
    void refresh() override;

private:
    QLabel* welcome_ = nullptr;
    QLabel* description_ = nullptr;
    QLabel* partners_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* distribution_ = nullptr;
    QPushButton* newProject_ = nullptr;
    QPushButton* openProject_ = nullptr;
    QPushButton* disclaimer_ = nullptr;
};

} // namespace tarnsize
