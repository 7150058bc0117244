#include "wizard/SiteDetailsPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

SiteDetailsPage::SiteDetailsPage(WizardHost& host, QWidget* parent) : WizardPage(host, kSiteDetailsStep, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("SiteDetailsPage")));
    layout->addStretch(1);
}

}  // namespace tarnsize
