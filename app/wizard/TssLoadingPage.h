#pragma once
// Step 6: the loading function and its parameters.
#include "wizard/WizardPage.h"

namespace tarnsize {

class TssLoadingPage final : public WizardPage {
    Q_OBJECT
public:
    explicit TssLoadingPage(WizardHost& host, QWidget* parent = nullptr);
};

}  // namespace tarnsize
