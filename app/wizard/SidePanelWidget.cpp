/*
 * Builds the side panel as a single label; initForm() and refresh() leave it unchanged.
 */
#include "wizard/SidePanelWidget.h"

#include "wizard/WizardHost.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

SidePanelWidget::SidePanelWidget(WizardHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the panel sit flush inside whatever layout holds it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("SidePanelWidget")));
}

void SidePanelWidget::initForm(bool) {}

void SidePanelWidget::refresh() {}

}  // namespace tarnsize
