/*
 * Builds the Dimensions dialog; its layout holds one label showing the class name.
 */
#include "reports/DimensionsWindow.h"

#include "wizard/WizardHost.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

DimensionsWindow::DimensionsWindow(WizardHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("DimensionsWindow")));
}

}  // namespace tarnsize
