/*
 * Builds the simulate step: a Run Simulation button that hands the run to the host, and the design
 * table commands, to which initForm() and refresh() forward.
 */
#include "wizard/SimulatePage.h"

#include "reports/DesignTableCommandsWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnsize {

SimulatePage::SimulatePage(WizardHost& host, QWidget* parent) : WizardPage(host, kSimulateStep, parent) {
    auto* layout = new QVBoxLayout(this);
    runButton_ = new QPushButton(QStringLiteral("Run Simulation"));
    runButton_->setObjectName(QStringLiteral("runSimulation"));
    // The constructor parameter `host` shadows the accessor, so the lambda calls this->host(). The
    // object name lets the button be found by name.
    connect(runButton_, &QPushButton::clicked, this, [this] { this->host().runSimulation(); });
    layout->addWidget(runButton_, 0, Qt::AlignLeft);
    designTables_ = new DesignTableCommandsWidget(host);
    layout->addWidget(designTables_);
    layout->addStretch(1);
}

void SimulatePage::initForm(bool startingUp) {
    // The button is made visible again at each initForm() call, whatever state it was left in.
    runButton_->setVisible(true);
    designTables_->initForm(startingUp);
}

void SimulatePage::refresh() { designTables_->refresh(); }

}  // namespace tarnsize
