#include "desktop/wizard/RoadSandingPage.h"

#include "core/project/NumberFormat.h"
#include "core/project/Project.h"
#include "core/project/Units.h"
#include "core/wizard/BoxNumber.h"
#include "core/wizard/MonthList.h"
#include "desktop/wizard/NumericKeyFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnsize {

RoadSandingPage::RoadSandingPage(WizardHost& host, QWidget* parent) : WizardPage(host, kRoadSandingStep, parent) {
    loadCaption_ = new QLabel;
    load_ = new QLineEdit;
    load_->setObjectName(QStringLiteral("sandLoad"));
    load_->setAlignment(Qt::AlignCenter);
    load_->setFixedWidth(80);
    NumericKeyFilter::install(load_);
    connect(load_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const auto value = BoxNumber(text)) this->host().project().SandLoad = *value;
        this->host().clearResults();
    });
    start_ = new QComboBox;
    start_->setObjectName(QStringLiteral("sandStartMonth"));
    start_->addItems(MonthListTexts());
    end_ = new QComboBox;
    end_->setObjectName(QStringLiteral("sandEndMonth"));
    end_->addItems(MonthListTexts());
    auto monthChosen = [this](int32_t Project::*field) {
        return [this, field](int month) {
            Project& p = this->host().project();
            if (p.*field == month) return;
            p.*field = month;
            this->host().clearResults();
        };
    };
    connect(start_, &QComboBox::activated, this, monthChosen(&Project::SandStartMonth));
    connect(end_, &QComboBox::activated, this, monthChosen(&Project::SandEndMonth));

    auto* box = new QGroupBox(QStringLiteral("Winter road sanding"));
    auto* form = new QFormLayout(box);
    form->addRow(loadCaption_, load_);
    form->addRow(QStringLiteral("First sanding month"), start_);
    form->addRow(QStringLiteral("Last sanding month"), end_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addStretch(1);
}

void RoadSandingPage::initForm(bool startingUp) {
    if (startingUp) host().project().SandLoad = 0.0f;
    refresh();
}

void RoadSandingPage::refresh() {
    const Project& p = host().project();
    loadCaption_->setText(QStringLiteral("Average winter sand load") + LabelsFor(p).LoadLabel);
    load_->setText(p.SandLoad > 0.0f ? FormatReprinted(p.SandLoad, QStringLiteral("##.##")) : QString());
    start_->setCurrentIndex(std::clamp(p.SandStartMonth, 0, 12));
    end_->setCurrentIndex(std::clamp(p.SandEndMonth, 0, 12));
}

} // namespace tarnsize
