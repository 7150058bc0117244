#pragma once
// Step 5: the distribution list, the distribution grid and "Graph PSDs".
#include "wizard/WizardPage.h"

namespace tarnsize {

class ParticleSizePage final : public WizardPage {
    Q_OBJECT
public:
    explicit ParticleSizePage(WizardHost& host, QWidget* parent = nullptr);
};

}  // namespace tarnsize
