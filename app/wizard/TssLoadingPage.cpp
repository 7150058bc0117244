#include "wizard/TssLoadingPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

TssLoadingPage::TssLoadingPage(WizardHost& host, QWidget* parent) : WizardPage(host, kTssLoadingStep, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("TssLoadingPage")));
    layout->addStretch(1);
}

}  // namespace tarnsize
