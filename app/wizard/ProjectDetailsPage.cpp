/*
 * Builds the project details step under kProjectDetailsStep as a label held at the top by the
 * stretch.
 */
#include "wizard/ProjectDetailsPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

ProjectDetailsPage::ProjectDetailsPage(WizardHost& host, QWidget* parent) : WizardPage(host, kProjectDetailsStep, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("ProjectDetailsPage")));
    layout->addStretch(1);
}

}  // namespace tarnsize
