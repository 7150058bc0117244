#pragma once
// Step 7: road sanding (not offered by every distributor).
#include "wizard/WizardPage.h"

namespace tarnsize {

class RoadSandingPage final : public WizardPage {
    Q_OBJECT
public:
    explicit RoadSandingPage(WizardHost& host, QWidget* parent = nullptr);
};

}  // namespace tarnsize
