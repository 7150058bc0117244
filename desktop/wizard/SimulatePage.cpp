#include "desktop/wizard/SimulatePage.h"

#include "core/project/Project.h"
#include "desktop/reports/DesignTableCommandsWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnsize {

namespace {

constexpr int kRunButtonWidthPx = 180;
constexpr int kRunButtonHeightPx = 40;

} // namespace

SimulatePage::SimulatePage(WizardHost& host, QWidget* parent) : WizardPage(host, kSimulateStep, parent) {
    setObjectName(QStringLiteral("simulatePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    instruction_ = new QLabel;
    instruction_->setObjectName(QStringLiteral("simulateInstruction"));
    instruction_->setWordWrap(true);
    layout->addWidget(instruction_);
    runButton_ = new QPushButton(QStringLiteral("Run Simulation"));
    runButton_->setObjectName(QStringLiteral("runSimulation"));
    runButton_->setFixedSize(kRunButtonWidthPx, kRunButtonHeightPx);
    runButton_->setShortcut(Qt::Key_F5);
    runButton_->setToolTip(QStringLiteral("Run the simulation (F5)"));
    connect(runButton_, &QPushButton::clicked, this, [this] { this->host().runSimulation(); });
    layout->addWidget(runButton_, 0, Qt::AlignLeft);
    explanation_ = new QLabel;
    explanation_->setObjectName(QStringLiteral("simulateExplanation"));
    explanation_->setWordWrap(true);
    layout->addWidget(explanation_);
    designTables_ = new DesignTableCommandsWidget(host);
    layout->addWidget(designTables_);
    layout->addStretch(1);
}

void SimulatePage::initForm(bool startingUp) {
    const QString brand = host().project().BrandName;
    instruction_->setText(QStringLiteral("Select Run Simulation to recommend the ") + brand +
                          QStringLiteral("® model for your site."));
    explanation_->setText(QStringLiteral("Simulation will recommend the ") + brand +
                          QStringLiteral("® unit that best meets the treatment criteria identified."));
    runButton_->setVisible(true);
    designTables_->initForm(startingUp);
}

void SimulatePage::refresh() { designTables_->refresh(); }

} // namespace tarnsize
