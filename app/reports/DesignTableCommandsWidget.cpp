/*
 * Lays the widget out as one margin-free column that shows a label with the class name, and keeps
 * the host reference for the step 8 commands.
 */
#include "reports/DesignTableCommandsWidget.h"

#include "wizard/WizardHost.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

DesignTableCommandsWidget::DesignTableCommandsWidget(WizardHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("DesignTableCommandsWidget")));
}

void DesignTableCommandsWidget::initForm(bool) {}

void DesignTableCommandsWidget::refresh() {}

}  // namespace tarnsize
