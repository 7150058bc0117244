/*
 * Builds the rainfall station step under kRainfallStep as a label; the stretch below keeps it at
 * the top.
 */
#include "stations/RainfallStationPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

RainfallStationPage::RainfallStationPage(WizardHost& host, QWidget* parent) : WizardPage(host, kRainfallStep, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("RainfallStationPage")));
    layout->addStretch(1);
}

}  // namespace tarnsize
