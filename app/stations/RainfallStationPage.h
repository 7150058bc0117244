#pragma once
// Step 4: the station grid, its filter and the selected station.
#include "wizard/WizardPage.h"

namespace tarnsize {

class RainfallStationPage final : public WizardPage {
    Q_OBJECT
public:
    explicit RainfallStationPage(WizardHost& host, QWidget* parent = nullptr);
};

}  // namespace tarnsize
