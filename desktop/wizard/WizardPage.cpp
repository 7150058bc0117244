/*
 * Base behaviour of a page: no start-up or redraw work, leaving always allowed, and no edits held
 * back until leaving.
 */
#include "desktop/wizard/WizardPage.h"

#include <QLineEdit>

namespace tarnsize {

WizardPage::WizardPage(WizardHost& host, int step, QWidget* parent) : QWidget(parent), host_(host), step_(step) {}

void WizardPage::initForm(bool) {}

void WizardPage::refresh() {}

// Pages without checks never keep the user on them.
bool WizardPage::finish() { return true; }

bool WizardPage::holdsPendingEdits() const { return false; }

void WizardPage::focusAndSelect(QLineEdit* box) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

} // namespace tarnsize
