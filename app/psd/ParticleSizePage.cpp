/*
 * Builds the step 5 page, registered with the host under kParticleSizeStep, as a column whose
 * label is held at the top by a stretch.
 */
#include "psd/ParticleSizePage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

ParticleSizePage::ParticleSizePage(WizardHost& host, QWidget* parent) : WizardPage(host, kParticleSizeStep, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("ParticleSizePage")));
    layout->addStretch(1);
}

}  // namespace tarnsize
