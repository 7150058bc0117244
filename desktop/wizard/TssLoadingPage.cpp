/*
 * Shows the loading-function step: one radio button per method, plus group boxes of numeric
 * parameter boxes, shown according to the chosen method. Each box is tied to a float member of the
 * Project through a pointer-to-member, which lets one list, `parameters_`, drive storing, display
 * (`showValues`) and range checks (`finish`). A user edit writes to the Project at once and clears
 * results only when the stored value actually changes. Code that fills the controls sets
 * `showing_`, so that calls to `refresh` never count as a user's choice.
 */
#include "desktop/wizard/TssLoadingPage.h"

#include "core/project/NumberFormat.h"
#include "core/project/Project.h"
#include "core/project/ProjectOperations.h"
#include "core/wizard/BoxNumber.h"
#include "core/wizard/LoadingParameterCheck.h"
#include "core/wizard/MonthList.h"
#include "desktop/wizard/NumericKeyFilter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace tarnsize {
namespace {

// Fixed width of every parameter box, so that all the form rows line up.
constexpr int kLoadingBoxWidthPx = 70;
// Indexed by method number: entry i labels radio button i, and its button-group id is also i.
const char* const kMethodTexts[TssLoadingPage::kMethodCount] = {"Buildup / Washoff", "Event Mean Concentration (EMC)",
                                                                "Power Washoff", "Power Washoff (Winter Only)"};
// Index of "Power Washoff (Winter Only)" in `kMethodTexts`, and the only method that shows the
// winter months.
constexpr int kWinterOnlyMethod = 3;

} // namespace

TssLoadingPage::TssLoadingPage(WizardHost& host, QWidget* parent) : WizardPage(host, kTssLoadingStep, parent) {
    auto* optionsBox = new QGroupBox(QStringLiteral("Loading function"));
    auto* optionsLayout = new QVBoxLayout(optionsBox);
    auto* group = new QButtonGroup(this);
    for (int method = 0; method < kMethodCount; ++method) {
        auto* option = new QRadioButton(QLatin1String(kMethodTexts[method]));
        // Gives the buttons the names loadingOption0 to loadingOption3, so they can be found by
        // name.
        option->setObjectName(QStringLiteral("loadingOption%1").arg(method));
        group->addButton(option, method);
        optionsLayout->addWidget(option);
        options_[static_cast<size_t>(method)] = option;
    }
    winterExplanation_ = new QLabel(QStringLiteral("Power washoff applied in the winter months only."));
    winterExplanation_->setWordWrap(true);
    optionsLayout->addWidget(winterExplanation_);
    // `refresh` checks a button programmatically under `showing_`, so only a user's click reaches
    // `choose`. Unchecking the old button also emits with `checked` false, and that is ignored.
    connect(group, &QButtonGroup::idToggled, this, [this](int method, bool checked) {
        if (checked && !showing_) choose(method);
    });

    // Builds one titled group box with a caption/box row per tuple (object name, caption, Project
    // field, display pattern) and appends each box to `parameters_`. The order of the calls below
    // is therefore the order in which `finish` checks the boxes.
    auto frameOf =
        [this](const char* name, const char* title,
               std::initializer_list<std::tuple<const char*, const char*, float Project::*, const char*>> rows) {
            auto* frame = new QGroupBox(QLatin1String(title));
            frame->setObjectName(QLatin1String(name));
            auto* form = new QFormLayout(frame);
            for (const auto& [boxName, caption, field, pattern] : rows) {
                auto* box = new QLineEdit;
                box->setObjectName(QLatin1String(boxName));
                box->setAlignment(Qt::AlignCenter);
                box->setFixedWidth(kLoadingBoxWidthPx);
                // The structured binding is copied into a plain variable so that the lambdas below
                // can capture it.
                const auto member = field;
                // The callback given to the key filter shows the negative-value message, and only
                // for fields that have a loading range.
                NumericKeyFilter::install(box, [this, member] {
                    if (const LoadingParameterRange* range = LoadingRangeOf(member))
                        this->host().messages().show(NegativeLoadingParameter(*range));
                });
                // `textEdited` fires only on user typing, not on `setText`, so `showValues` never
                // writes back. An empty or unreadable box stores 0, and an unchanged value leaves
                // the results alone.
                connect(box, &QLineEdit::textEdited, this, [this, member](const QString& text) {
                    Project& p = this->host().project();
                    const float value = BoxNumber(text).value_or(0.0f);
                    if (p.*member == value) return;
                    p.*member = value;
                    this->host().clearResults();
                });
                form->addRow(new QLabel(QLatin1String(caption)), box);
                parameters_.push_back(Parameter{box, field, pattern});
            }
            return frame;
        };
    buildup_ =
        frameOf("buildupFrame", "Buildup / washoff parameters",
                {{"buildupPower", "Exponential Buildup Power (default = 0.4)", &Project::BuildupPower, "#.##"},
                 {"washoffExponent", "Exponential Washoff Exponent (default = 0.2)", &Project::WashoffExponent, "#.##"},
                 {"buildupEmc", "Target Event Mean Conc. (default = 125 mg/l)", &Project::BuildupEmc, "###.#"}});
    availability_ =
        frameOf("availabilityFrame", "Availability parameters",
                {{"availabilityA", "Availability Constant A (default = 0.057)", &Project::AvailabilityA, "#.###"},
                 {"availabilityB", "Availability Factor B (default = 0.04)", &Project::AvailabilityB, "#.###"},
                 {"availabilityC", "Availability Exponent C (default = 1.1)", &Project::AvailabilityC, "##.##"},
                 {"availabilitySize", "Particle Sizes  Affected by Availability (>=) (default = 400 um)",
                  &Project::AvailabilitySize, "#####"}});
    emc_ = frameOf("emcFrame", "Event mean concentration",
                   {{"emc", "Event Mean Concentration (EMC) (default = 125 mg/l)", &Project::Emc, "#####"}});
    power_ = frameOf(
        "powerFrame", "Power washoff parameters",
        {{"powerWashoffFactor", "Power Washoff Factor (default = 0.08)", &Project::PowerWashoffFactor, "#.##"},
         {"powerWashoffExponent", "Power Washoff Exponent (default = 1.15)", &Project::PowerWashoffExponent, "#.##"}});

    // Month pickers for the winter-only method. The combo index is stored directly as the month
    // value.
    winter_ = new QGroupBox(QStringLiteral("Winter months"));
    winter_->setObjectName(QStringLiteral("winterFrame"));
    winterStart_ = new QComboBox;
    winterStart_->addItems(MonthListTexts());
    winterEnd_ = new QComboBox;
    winterEnd_->addItems(MonthListTexts());
    auto* winterForm = new QFormLayout(winter_);
    winterForm->addRow(QStringLiteral("From"), winterStart_);
    winterForm->addRow(QStringLiteral("To"), winterEnd_);
    // Makes a handler for one month field: it stores the chosen index and clears results only if
    // the index differs. `activated` fires only on user choice, so `showValues` setting the index
    // does not trigger it.
    auto monthChosen = [this](int32_t Project::*field) {
        return [this, field](int month) {
            Project& p = this->host().project();
            if (p.*field == month) return;
            p.*field = month;
            this->host().clearResults();
        };
    };
    connect(winterStart_, &QComboBox::activated, this, monthChosen(&Project::PowerWinterStartMonth));
    connect(winterEnd_, &QComboBox::activated, this, monthChosen(&Project::PowerWinterEndMonth));

    default_ = new QPushButton(QStringLiteral("Default"));
    default_->setObjectName(QStringLiteral("loadingDefaults"));
    connect(default_, &QPushButton::clicked, this, [this] {
        Project& p = this->host().project();
        // Copies the whole Project so that results are cleared only when the reset actually
        // changed something.
        const Project before = p;
        ResetLoadingDefaults(p);
        if (!(p == before)) this->host().clearResults();
        // Redisplays the method, the frames and every box from the reset Project.
        refresh();
    });

    // The function and its months on top, the parameter frames of the chosen function below.
    auto* top = new QHBoxLayout;
    top->addWidget(optionsBox, 1);
    top->addWidget(winter_);
    top->addWidget(default_, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    for (QGroupBox* frame : {buildup_, availability_, emc_, power_}) layout->addWidget(frame);
    layout->addStretch(1);
}

QLineEdit* TssLoadingPage::parameterBox(const QString& objectName) const {
    for (const Parameter& p : parameters_)
        if (p.box->objectName() == objectName) return p.box;
    return nullptr;
}

// Finds any group box under the page by object name, such as "buildupFrame" or "winterFrame".
QGroupBox* TssLoadingPage::frame(const QString& objectName) const { return findChild<QGroupBox*>(objectName); }

void TssLoadingPage::initForm(bool startingUp) {
    // Only at start-up and only for this distributor: `winterOffered_` also keeps the winter frame
    // hidden in `showFrames`.
    if (startingUp && host().project().Distributor == QStringLiteral("Dostra")) {
        // Not offered by this distributor: the winter-only method and its months.
        winterOffered_ = false;
        options_[kWinterOnlyMethod]->hide();
        winterExplanation_->hide();
    }
    refresh();
}

void TssLoadingPage::refresh() {
    const int method = host().project().LoadingMethod;
    showing_ = true;
    // An out-of-range method checks no button. `showFrames` then hides every parameter frame; for
    // example, -1 matches none of 0 to 3.
    if (method >= 0 && method < kMethodCount) options_[static_cast<size_t>(method)]->setChecked(true);
    showing_ = false;
    showFrames(method);
    showValues();
}

void TssLoadingPage::choose(int method) {
    Project& p = host().project();
    // The same method number is stored in both `LoadingOption` (narrowed to 16 bits) and
    // `LoadingMethod`. Only a change of `LoadingMethod` clears results.
    p.LoadingOption = static_cast<int16_t>(method);
    const bool changed = p.LoadingMethod != method;
    p.LoadingMethod = method;
    showFrames(method);
    if (changed) host().clearResults();
}

bool TssLoadingPage::finish() {
    // The boxes of the chosen function, in the order shown: the first one outside its range is named.
    for (const Parameter& parameter : parameters_) {
        // `isVisibleTo(this)` tests the frame's visibility relative to the page, so the check
        // works even while the page itself is hidden. The boxes of hidden frames are skipped.
        if (!parameter.box->isVisibleTo(this)) continue;
        const LoadingParameterRange* range = LoadingRangeOf(parameter.field);
        if (!range) continue;
        // Stops at the first failing box, shows its message and puts the cursor in it. The step is
        // not left.
        if (const auto problem = CheckLoadingParameter(*range, parameter.box->text())) {
            host().messages().show(*problem);
            focusAndSelect(parameter.box);
            return false;
        }
    }
    return true;
}

void TssLoadingPage::showFrames(int method) {
    // 0: buildup/washoff and availability; 1: EMC; 2: availability and power washoff; 3: all but EMC.
    buildup_->setVisible(method == 0 || method == 3);
    // Availability is shared by methods 0, 2 and 3, and power washoff by methods 2 and 3.
    availability_->setVisible(method == 0 || method == 2 || method == 3);
    emc_->setVisible(method == 1);
    power_->setVisible(method == 2 || method == 3);
    // The winter months appear only for method 3, and not at all once `initForm` has withdrawn
    // that method.
    winter_->setVisible(winterOffered_ && method == kWinterOnlyMethod);
}

void TssLoadingPage::showValues() {
    const Project& p = host().project();
    for (const Parameter& parameter : parameters_)
        parameter.box->setText(FormatReprinted(p.*(parameter.field), QLatin1String(parameter.pattern)));
    // Clamps the stored month into 0 to 12 before using it as a combo index.
    winterStart_->setCurrentIndex(std::clamp(p.PowerWinterStartMonth, 0, 12));
    winterEnd_->setCurrentIndex(std::clamp(p.PowerWinterEndMonth, 0, 12));
}

} // namespace tarnsize
