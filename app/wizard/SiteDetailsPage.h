#pragma once
// Step 2: area, imperviousness and the site parameters.
#include "wizard/WizardPage.h"

namespace tarnsize {

class SiteDetailsPage final : public WizardPage {
    Q_OBJECT
public:
    explicit SiteDetailsPage(WizardHost& host, QWidget* parent = nullptr);
};

}  // namespace tarnsize
