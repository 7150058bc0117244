/*
 * Builds the About dialog; its layout holds one label showing the class name.
 */
#include "wizard/AboutDialog.h"

#include "wizard/WizardHost.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

AboutDialog::AboutDialog(WizardHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("AboutDialog")));
}

}  // namespace tarnsize
