#include "desktop/wizard/WizardPage.h"

namespace tarnsize {

WizardPage::WizardPage(WizardHost& host, int step, QWidget* parent) : QWidget(parent), host_(host), step_(step) {}

void WizardPage::initForm(bool) {}

void WizardPage::refresh() {}

bool WizardPage::finish() { return true; }

} // namespace tarnsize
