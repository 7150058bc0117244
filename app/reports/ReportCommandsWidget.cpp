/*
 * Builds the step 9 report commands widget as a single label; initForm() and refresh() leave it
 * unchanged.
 */
#include "reports/ReportCommandsWidget.h"

#include "wizard/WizardHost.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

ReportCommandsWidget::ReportCommandsWidget(WizardHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the widget line up with its neighbours in the page's layout.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("ReportCommandsWidget")));
}

void ReportCommandsWidget::initForm(bool) {}

void ReportCommandsWidget::refresh() {}

}  // namespace tarnsize
