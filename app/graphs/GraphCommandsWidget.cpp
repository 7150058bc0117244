/*
 * Lays the widget out as one margin-free column that shows a label with the class name, and keeps
 * the host reference for its commands.
 */
#include "graphs/GraphCommandsWidget.h"

#include "wizard/WizardHost.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

GraphCommandsWidget::GraphCommandsWidget(WizardHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("GraphCommandsWidget")));
}

void GraphCommandsWidget::initForm(bool) {}

void GraphCommandsWidget::refresh() {}

void GraphCommandsWidget::closeGraphWindow() {}

}  // namespace tarnsize
