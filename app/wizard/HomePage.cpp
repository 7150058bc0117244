/*
 * Builds the home page under kHomeStep as a label held at the top by the stretch.
 */
#include "wizard/HomePage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

HomePage::HomePage(WizardHost& host, QWidget* parent) : WizardPage(host, kHomeStep, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("HomePage")));
    layout->addStretch(1);
}

}  // namespace tarnsize
