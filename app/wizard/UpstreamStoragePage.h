#pragma once
// Step 3: the storage-discharge table of upstream attenuation and its commands.
#include "wizard/WizardPage.h"

namespace tarnsize {

class UpstreamStoragePage final : public WizardPage {
    Q_OBJECT
public:
    explicit UpstreamStoragePage(WizardHost& host, QWidget* parent = nullptr);
};

}  // namespace tarnsize
