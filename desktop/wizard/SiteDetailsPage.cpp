#include "desktop/wizard/SiteDetailsPage.h"

#include "core/common/Message.h"
#include "core/project/NumberFormat.h"
#include "core/project/Project.h"
#include "core/project/ProjectOperations.h"
#include "core/project/Units.h"
#include "core/project/ValueBounds.h"
#include "core/wizard/BoxNumber.h"
#include "desktop/wizard/NumericKeyFilter.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarnsize {
namespace {

constexpr int kBoxWidthPx = 80;
// Relative difference below which a box's number stands for the stored float (the stored value went
// through float arithmetic, such as imperviousness = fraction x 100).
constexpr float kSameValueTolerance = 1e-5f;

bool sameValue(float a, float b) {
    return std::fabs(a - b) <= kSameValueTolerance * std::max(std::fabs(a), std::fabs(b));
}

// A value with a digit pattern, shown only when above 0 (an empty text otherwise).
QString positive(float value, const char* pattern) {
    return value > 0.0f ? FormatReprinted(value, QLatin1String(pattern)) : QString();
}

QLineEdit* numericBox(const char* objectName) {
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(objectName));
    box->setAlignment(Qt::AlignCenter);
    box->setFixedWidth(kBoxWidthPx);
    return box;
}

} // namespace

SiteDetailsPage::SiteDetailsPage(WizardHost& host, QWidget* parent) : WizardPage(host, kSiteDetailsStep, parent) {
    instruction_ = new QLabel;
    instruction_->setObjectName(QStringLiteral("instruction"));
    instruction_->setWordWrap(true);

    area_ = numericBox("area");
    NumericKeyFilter::install(area_);
    connect(area_, &QLineEdit::textEdited, this, &SiteDetailsPage::editArea);
    areaCaption_ = new QLabel;
    imperviousness_ = numericBox("imperviousness");
    NumericKeyFilter::install(imperviousness_);
    connect(imperviousness_, &QLineEdit::textEdited, this, &SiteDetailsPage::editImperviousness);
    imperviousnessCaption_ = new QLabel(QStringLiteral("Impervious fraction (%)"));
    maxFlow_ = numericBox("maxConveyedFlow");
    NumericKeyFilter::install(maxFlow_);
    connect(maxFlow_, &QLineEdit::textEdited, this, [this](const QString& text) {
        Project& p = this->host().project();
        if (const auto value = BoxNumber(text)) p.MaxConveyedFlow = FlowUnitsToInternal(p, *value);
        this->host().clearResults();
    });
    maxFlowCaption_ = new QLabel;

    catchment_ = new QGroupBox;
    catchment_->setObjectName(QStringLiteral("catchment"));
    auto* catchmentGrid = new QGridLayout(catchment_);
    catchmentGrid->addWidget(areaCaption_, 0, 0);
    catchmentGrid->addWidget(area_, 0, 1);
    catchmentGrid->addWidget(imperviousnessCaption_, 0, 3);
    catchmentGrid->addWidget(imperviousness_, 0, 4);
    catchmentGrid->addWidget(maxFlowCaption_, 1, 0);
    catchmentGrid->addWidget(maxFlow_, 1, 1);
    catchmentGrid->setColumnMinimumWidth(2, 24);
    catchmentGrid->setColumnStretch(5, 1);

    note_ = new QLabel;
    note_->setObjectName(QStringLiteral("siteNote"));
    note_->setWordWrap(true);

    reset_ = new QPushButton(QStringLiteral("Reset to default values"));
    reset_->setObjectName(QStringLiteral("resetSiteDefaults"));
    connect(reset_, &QPushButton::clicked, this, [this] {
        ResetSiteDefaults(this->host().project());
        this->host().clearResults();
        refresh();
    });

    const auto none = [](const UnitLabels&) { return QString(); };
    Project* p = &host.project();
    auto floatField = [p](float Project::*field, const char* pattern) {
        return std::make_pair(std::function<QString()>([p, field, pattern] { return positive(p->*field, pattern); }),
                              std::function<void(float)>([p, field](float v) { p->*field = v; }));
    };
    auto add = [this](const char* name, const char* caption, std::function<QString(const UnitLabels&)> unit,
                      std::pair<std::function<QString()>, std::function<void(float)>> io) {
        addParameter(QLatin1String(name), QLatin1String(caption), std::move(unit), std::move(io.first),
                     std::move(io.second));
    };
    add(
        "width", "Width", [](const UnitLabels& l) { return l.LengthLabel; }, floatField(&Project::Width, "#####"));
    add("slope", "Slope (%)", none, floatField(&Project::Slope, "##.###"));
    add(
        "impDepressionStorage", "Impervious depression storage", [](const UnitLabels& l) { return l.DepthLabel; },
        floatField(&Project::ImpDepressionStorage, "##.###"));
    add(
        "pervDepressionStorage", "Pervious depression storage", [](const UnitLabels& l) { return l.DepthLabel; },
        floatField(&Project::PervDepressionStorage, "##.###"));
    add("impManningN", "Impervious Manning's n", none, floatField(&Project::ImpManningN, "#.###"));
    add("pervManningN", "Pervious Manning's n", none, floatField(&Project::PervManningN, "#.###"));
    add(
        "maxInfiltration", "Max. infiltration rate", [](const UnitLabels& l) { return l.IntensityLabel; },
        floatField(&Project::MaxInfiltration, "###.##"));
    add(
        "minInfiltration", "Min. infiltration rate", [](const UnitLabels& l) { return l.IntensityLabel; },
        floatField(&Project::MinInfiltration, "###.##"));
    add("decayRate", "Decay rate (1/s)", none, floatField(&Project::DecayRate, "#.#####"));
    add("regenerationRate", "Regeneration rate (1/s)", none, floatField(&Project::RegenerationRate, "#.##"));
    add(
        "evaporation", "Daily evaporation rate", [](const UnitLabels& l) { return l.EvaporationLabel; },
        floatField(&Project::Evaporation, "##.###"));
    add("dryWeatherFlow", "Dry weather flow", [](const UnitLabels& l) { return l.FlowLabel; },
        {[p] {
             const float shown = FlowUnitsToExternal(*p, p->DryWeatherFlow);
             return shown > 0.0f ? FormatReprinted(shown, QStringLiteral("##.##")) : QStringLiteral("0");
         },
         [p](float v) { p->DryWeatherFlow = FlowUnitsToInternal(*p, v); }});
    add("maintenanceMonths", "Maintenance frequency (months)", none,
        {[p] {
             return p->MaintenanceMonths >= 1
                        ? FormatReprinted(static_cast<float>(p->MaintenanceMonths), QStringLiteral("####"))
                        : QString();
         },
         [p](float v) { p->MaintenanceMonths = static_cast<int>(std::lround(v)); }});

    const std::pair<const char*, const ValueBound*> bounds[] = {
        {"width", &kWidthBound},
        {"slope", &kSlopeBound},
        {"impDepressionStorage", &kImpDepressionStorageBound},
        {"pervDepressionStorage", &kPervDepressionStorageBound},
        {"impManningN", &kImpManningNBound},
        {"pervManningN", &kPervManningNBound},
        {"maxInfiltration", &kMaxInfiltrationBound},
        {"minInfiltration", &kMinInfiltrationBound},
        {"decayRate", &kDecayRateBound},
        {"regenerationRate", &kRegenerationRateBound},
        {"evaporation", &kEvaporationBound},
        {"dryWeatherFlow", &kDryWeatherFlowBound},
        {"maintenanceMonths", &kMaintenanceMonthsBound},
    };
    for (Parameter& parameter : parameters_)
        for (const auto& [name, bound] : bounds)
            if (parameter.box->objectName() == QLatin1String(name)) parameter.bound = bound;

    auto formOf = [this](QGroupBox* group, int first, int last) {
        auto* form = new QFormLayout(group);
        form->setLabelAlignment(Qt::AlignLeft);
        for (int i = first; i <= last; ++i)
            form->addRow(parameters_[static_cast<size_t>(i)].caption, parameters_[static_cast<size_t>(i)].box);
    };
    auto* surface = new QGroupBox(QStringLiteral("Surface characteristics"));
    formOf(surface, 0, 5);
    auto* infiltration = new QGroupBox(QStringLiteral("Infiltration"));
    formOf(infiltration, 6, 9);
    auto* other = new QGroupBox(QStringLiteral("Evaporation, dry weather flow and maintenance"));
    formOf(other, 10, 12);

    auto* left = new QVBoxLayout;
    left->addWidget(surface);
    left->addWidget(reset_);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(infiltration);
    right->addWidget(other);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(instruction_);
    layout->addWidget(catchment_);
    layout->addWidget(note_);
    layout->addLayout(columns, 1);
}

void SiteDetailsPage::addParameter(const QString& objectName, const QString& caption,
                                   std::function<QString(const UnitLabels&)> unit, std::function<QString()> show,
                                   std::function<void(float)> store) {
    Parameter parameter;
    parameter.box = numericBox(objectName.toLatin1().constData());
    parameter.caption = new QLabel(caption);
    parameter.caption->setObjectName(objectName + QStringLiteral("Caption"));
    // A long caption takes two lines where the window is narrow (1024 pixels wide, the two columns
    // of frames side by side).
    parameter.caption->setWordWrap(true);
    parameter.text = caption;
    parameter.unit = std::move(unit);
    parameter.show = std::move(show);
    parameter.store = store;
    connect(parameter.box, &QLineEdit::textEdited, this, [this, store](const QString& text) {
        if (const auto value = BoxNumber(text)) store(*value);
        this->host().clearResults();
    });
    parameters_.push_back(std::move(parameter));
}

QLineEdit* SiteDetailsPage::parameterBox(const QString& objectName) const {
    for (const Parameter& p : parameters_)
        if (p.box->objectName() == objectName) return p.box;
    return nullptr;
}

QLabel* SiteDetailsPage::parameterCaption(const QString& objectName) const {
    for (const Parameter& p : parameters_)
        if (p.box->objectName() == objectName) return p.caption;
    return nullptr;
}

void SiteDetailsPage::initForm(bool startingUp) {
    // This edition shows the site parameters but does not let them be changed; the upstream maximum
    // conveyed flow and the reset command are not offered.
    for (Parameter& p : parameters_) p.box->setEnabled(false);
    reset_->hide();
    maxFlowCaption_->hide();
    maxFlow_->hide();
    if (startingUp) host().project().DryWeatherFlow = 0.0f;
    showBrandTexts();
    refresh();
}

void SiteDetailsPage::showBrandTexts() {
    instruction_->setText(QStringLiteral("Enter catchment area to be treated and impervious %."));
    catchment_->setTitle(QStringLiteral("Site Catchment Area"));
    imperviousnessCaption_->setText(QStringLiteral("Impervious fraction (%)"));
    note_->setText(
        QStringLiteral("Site parameters below are defaulted to represent common ") + host().project().BrandName +
        QStringLiteral(
            "\u00AE System applications.  For specific parameters, contact a local representative for assistance."));
}

void SiteDetailsPage::refresh() {
    const Project& p = host().project();
    const UnitLabels labels = LabelsFor(p);
    areaCaption_->setText(QStringLiteral("Total area") + labels.AreaLabel);
    maxFlowCaption_->setText(QStringLiteral("Max. conveyed flow") + labels.FlowLabel);
    for (Parameter& parameter : parameters_) {
        parameter.caption->setText(parameter.text + parameter.unit(labels));
        parameter.box->setText(parameter.show());
    }
    showAreaAndImperviousness();
}

void SiteDetailsPage::showAreaAndImperviousness() {
    // The boxes keep what the user typed while it stands for the stored value; otherwise (a new or
    // opened project, a unit switch) they show the stored value.
    const Project& p = host().project();
    const auto area = BoxNumber(area_->text());
    if (area ? !sameValue(*area, p.TotalArea) : p.TotalArea > 0.0f)
        area_->setText(p.TotalArea > 0.0f ? FormatPattern(p.TotalArea, QStringLiteral("###.00")) : QString());
    // An imperviousness of 0 shows an empty box (its pattern alone would print ".", which is no number).
    const auto imperviousness = BoxNumber(imperviousness_->text());
    if (imperviousness ? !sameValue(*imperviousness, p.Imperviousness) : p.Imperviousness > 0.0f)
        imperviousness_->setText(p.Imperviousness > 0.0f ? FormatPattern(p.Imperviousness, QStringLiteral("###.#"))
                                                         : QString());
    const float maxFlow = FlowUnitsToExternal(p, p.MaxConveyedFlow);
    maxFlow_->setText(maxFlow > 0.0f ? ShortestText(maxFlow) : QString());
}

void SiteDetailsPage::editArea(const QString& text) {
    Project& p = host().project();
    EditArea(p, text);
    if (p.TotalArea > 0.0f) {
        if (QLineEdit* width = parameterBox(QStringLiteral("width")))
            width->setText(FormatPattern(p.Width, QStringLiteral("######")));
    }
    host().clearResults();
}

void SiteDetailsPage::editImperviousness(const QString& text) {
    const ImperviousnessEdit edit = EditImperviousness(host().project(), text);
    if (edit.boxText != text) imperviousness_->setText(edit.boxText);
    if (edit.clearAreaBox) area_->clear();
    host().clearResults();
}

bool SiteDetailsPage::finish() {
    const auto refuse = [this](QLineEdit* box, const char* title, const char* text) {
        host().messages().show(Message{QLatin1String(title), QLatin1String(text), MessageIcon::Information});
        focusAndSelect(box);
        return false;
    };
    if (!area_->text().trimmed().isEmpty() && !BoxNumber(area_->text()))
        return refuse(area_, "Error entering total area", "The total area must be a number.");
    if (!imperviousness_->text().trimmed().isEmpty() && !BoxNumber(imperviousness_->text()))
        return refuse(imperviousness_, "Error entering the imperviousness",
                      "The imperviousness must be a number between 0 and 100.");
    // Values outside their physical bounds describe no site (ValueBounds.h).
    const Project& p = host().project();
    const auto outside = [this, &p](QLineEdit* box, const QString& caption, const ValueBound& bound, double value) {
        const auto fault = OutsideBound(bound, value, p.Units, bound.unit == BoundUnit::Flow ? QString() : box->text());
        if (!fault) return false;
        host().messages().show(Message{QStringLiteral("Error entering the site values"),
                                       QStringLiteral("%1: %2.").arg(caption, *fault), MessageIcon::Information});
        focusAndSelect(box);
        return true;
    };
    if (const auto area = BoxNumber(area_->text());
        area && outside(area_, QStringLiteral("Total area"), kTotalAreaBound, *area))
        return false;
    for (const Parameter& parameter : parameters_) {
        if (!parameter.box->isEnabled() || !parameter.bound) continue;
        const auto value = BoxNumber(parameter.box->text());
        // A flow box shows the user's unit (L/s); its bound is stated in the stored one.
        if (value && outside(parameter.box, parameter.text, *parameter.bound,
                             parameter.bound->unit == BoundUnit::Flow ? FlowUnitsToInternal(p, *value) : *value))
            return false;
    }
    return true;
}

} // namespace tarnsize
