#pragma once
// Step 1: project and designer information, notes, units and region, the water quality objective.
#include "wizard/WizardPage.h"

namespace tarnsize {

class ProjectDetailsPage final : public WizardPage {
    Q_OBJECT
public:
    explicit ProjectDetailsPage(WizardHost& host, QWidget* parent = nullptr);
};

}  // namespace tarnsize
