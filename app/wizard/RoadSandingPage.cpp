/*
 * Builds the road sanding step under kRoadSandingStep as a label held at the top by the stretch.
 */
#include "wizard/RoadSandingPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

RoadSandingPage::RoadSandingPage(WizardHost& host, QWidget* parent) : WizardPage(host, kRoadSandingStep, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("RoadSandingPage")));
    layout->addStretch(1);
}

}  // namespace tarnsize
