/*
 * Builds the dialog as a vertical layout holding a single label with the class name, and keeps the
 * host reference.
 */
#include "graphs/PsdPicturesWindow.h"

#include "wizard/WizardHost.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

PsdPicturesWindow::PsdPicturesWindow(WizardHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("PsdPicturesWindow")));
}

}  // namespace tarnsize
