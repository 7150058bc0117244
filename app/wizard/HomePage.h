#pragma once
// The home page: welcome text, "New Project", "Open Existing Project", logos, the distribution label and the disclaimer link.
#include "wizard/WizardPage.h"

namespace tarnsize {

class HomePage final : public WizardPage {
    Q_OBJECT
public:
    explicit HomePage(WizardHost& host, QWidget* parent = nullptr);
};

}  // namespace tarnsize
