/*
 * The project-details page of the wizard: text boxes for project and designer details, a notes
 * box, the Units and Region lists, the TSS removal target and an optional runoff-volume objective.
 * User edits are written straight into the host's Project by signal handlers as they happen, and
 * changes to the target, objective, units or region clear the results through the host.
 * showProject copies the Project back into the widgets on init and refresh, raising loading_ so
 * that the notes handler ignores programmatic changes. finish runs when the page is left: it cuts
 * pasted line breaks from the notes, checks both numeric boxes, and keeps the page on a bad value
 * by showing a message and focusing that box.
 */
#include "desktop/wizard/ProjectDetailsPage.h"

#include "core/common/Message.h"
#include "core/project/NumberFormat.h"
#include "core/project/Project.h"
#include "core/project/ProjectOperations.h"
#include "core/run/ModelCatalogue.h"
#include "core/wizard/BoxNumber.h"
#include "desktop/wizard/NumericKeyFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace tarnsize {
namespace {

constexpr float kNewProjectTarget = 1.0f; // %, TargetTss of a new project, whose target box is empty
constexpr float kMinTarget = 1.0f;        // %, lowest TSS removal target accepted
constexpr float kMaxPercent = 100.0f;     // %
// Row of each objective in objective_, which lists kObjectiveNone first and kObjectiveRunoffVolume
// second.
constexpr int kObjectiveNoneIndex = 0;
constexpr int kObjectiveRunoffIndex = 1;

const QString kObjectiveError = QStringLiteral("Water Quality Objective Error");
// E1: no blank between "100." and "(or".
const QString kRunoffObjectiveText = QStringLiteral("The Annual volume of runoff captured (%) ") +
                                     QStringLiteral("must be a number between 0 and 100.") +
                                     QStringLiteral("(or left blank for no target runoff).");
const QString kTargetText = QStringLiteral("The TSS removal (%) must be a number between 1 and 100");

// The notes box: the Enter key is not accepted (a line break would break the project file).
class NoEnterFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    // Only Return and Enter presses are swallowed; every other event takes the default path.
    // Pasted line breaks get past this filter and are cut in finish.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Skipping an identical setText keeps the cursor and selection of a box the user is editing when
// the page is refreshed.
void setTextIfDifferent(QLineEdit* box, const QString& text) {
    if (box->text() != text) box->setText(text);
}

} // namespace

ProjectDetailsPage::ProjectDetailsPage(WizardHost& host, QWidget* parent)
    : WizardPage(host, kProjectDetailsStep, parent) {
    // Each box writes its Project field through a pointer to member. textEdited is emitted only
    // for user edits, so showProject's setText calls never write back.
    auto makeBox = [this](const char* objectName, QString Project::*field) {
        auto* box = new QLineEdit;
        box->setObjectName(QLatin1String(objectName));
        box->setMaxLength(kMaxProjectTextChars); // as much as a project file keeps
        connect(box, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { this->host().project().*field = text; });
        return box;
    };
    name_ = makeBox("projectName", &Project::ProjectName);
    number_ = makeBox("projectNumber", &Project::ProjectNumber);
    location_ = makeBox("projectLocation", &Project::ProjectLocation);
    date_ = makeBox("projectDate", &Project::ProjectDate);
    company_ = makeBox("designerCompany", &Project::DesignerCompany);
    contact_ = makeBox("designerContact", &Project::DesignerContact);

    notes_ = new QPlainTextEdit;
    notes_->setObjectName(QStringLiteral("designNotes"));
    notes_->setTabChangesFocus(true);
    notes_->installEventFilter(new NoEnterFilter(notes_));
    // textChanged also fires on setPlainText, which is why notesChanged checks loading_.
    connect(notes_, &QPlainTextEdit::textChanged, this, &ProjectDetailsPage::notesChanged);

    units_ = new QComboBox;
    units_->setObjectName(QStringLiteral("units"));
    units_->addItems({QStringLiteral("Metric"), QStringLiteral("US")});
    // activated fires only on a user choice; the results are cleared only when ChangeUnits returns
    // true.
    connect(units_, &QComboBox::activated, this, [this](int) {
        if (ChangeUnits(this->host().project(), units_->currentText())) this->host().clearResults();
    });
    region_ = new QComboBox;
    region_->setObjectName(QStringLiteral("region"));
    region_->addItems({QStringLiteral("Asia"), QStringLiteral("Australia"), QStringLiteral("Canada"),
                       QStringLiteral("Europe"), QStringLiteral("United States")});
    connect(region_, &QComboBox::activated, this, [this](int) {
        Project& project = this->host().project();
        // Reselecting the shown region does nothing. Otherwise Region is stored before ApplyRegion
        // is called with the project, and the results are cleared.
        if (region_->currentText() == project.Region) return;
        project.Region = region_->currentText();
        ApplyRegion(project);
        this->host().clearResults();
    });

    target_ = new QLineEdit;
    target_->setObjectName(QStringLiteral("targetTss"));
    target_->setAlignment(Qt::AlignCenter);
    target_->setMaximumWidth(80);
    // No callback is given, so a refused minus is discarded without a message.
    NumericKeyFilter::install(target_);
    connect(target_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Only a number is stored: the check on leaving the page refuses anything else. Another target
        // makes the last recommendation that of another objective: the results go.
        const auto value = BoxNumber(text);
        // Text BoxNumber cannot read leaves the stored target unchanged. Retyping the same value,
        // such as "80" over 80, keeps the results.
        if (value && *value != this->host().project().TargetTss) {
            this->host().project().TargetTss = *value;
            this->host().clearResults();
        }
    });

    objective_ = new QComboBox;
    objective_->setObjectName(QStringLiteral("objectiveType"));
    objective_->addItems({kObjectiveNone, kObjectiveRunoffVolume});
    // A user choice also moves the focus and may clear the results (see chooseObjective).
    connect(objective_, &QComboBox::activated, this, [this](int index) { chooseObjective(index, true); });
    objectiveValue_ = new QLineEdit;
    objectiveValue_->setObjectName(QStringLiteral("objectiveValue"));
    objectiveValue_->setAlignment(Qt::AlignCenter);
    objectiveValue_->setMaximumWidth(80);
    NumericKeyFilter::install(objectiveValue_);
    connect(objectiveValue_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Blank gives 0 (no runoff target); a non-numeric text is refused on leaving the page. A changed
        // objective clears the results, as the target does.
        const auto value = text.trimmed().isEmpty() ? std::optional<float>(0.0f) : BoxNumber(text);
        if (value && *value != this->host().project().OptionalObjectiveValue) {
            this->host().project().OptionalObjectiveValue = *value;
            this->host().clearResults();
        }
    });
    objectiveUnit_ = new QLabel;
    objectiveUnit_->setObjectName(QStringLiteral("objectiveUnit"));
    objectiveUnit_->hide();

    // Layout: project and designer information on the left, notes and objective on the right.
    auto* projectBox = new QGroupBox(QStringLiteral("Project information"));
    auto* projectForm = new QFormLayout(projectBox);
    projectForm->addRow(QStringLiteral("Name"), name_);
    projectForm->addRow(QStringLiteral("Project #"), number_);
    projectForm->addRow(QStringLiteral("Location"), location_);
    projectForm->addRow(QStringLiteral("Date"), date_);

    auto* designerBox = new QGroupBox(QStringLiteral("Designer information"));
    auto* designerForm = new QFormLayout(designerBox);
    designerForm->addRow(QStringLiteral("Company"), company_);
    designerForm->addRow(QStringLiteral("Contact"), contact_);

    auto* regionalBox = new QGroupBox(QStringLiteral("Regional information"));
    auto* regionalForm = new QFormLayout(regionalBox);
    regionalForm->addRow(QStringLiteral("Units"), units_);
    regionalForm->addRow(QStringLiteral("Region"), region_);

    auto* notesBox = new QGroupBox(QStringLiteral("Design notes"));
    auto* notesLayout = new QVBoxLayout(notesBox);
    notesLayout->addWidget(new QLabel(QStringLiteral("Notes")));
    notesLayout->addWidget(notes_);

    auto* objectiveBox = new QGroupBox(QStringLiteral("Water quality objective"));
    auto* objectiveGrid = new QGridLayout(objectiveBox);
    objectiveGrid->addWidget(new QLabel(QStringLiteral("TSS removal (%)")), 0, 0);
    objectiveGrid->addWidget(target_, 0, 1);
    objectiveGrid->addWidget(objective_, 1, 0);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(objectiveValue_);
    valueRow->addWidget(objectiveUnit_);
    objectiveGrid->addLayout(valueRow, 1, 1);
    objectiveGrid->setColumnStretch(2, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(projectBox);
    left->addWidget(designerBox);
    left->addWidget(regionalBox);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(notesBox, 1);
    right->addWidget(objectiveBox);
    // Giving the page as parent makes this the page's layout. Both columns have stretch 1, so they
    // share the width evenly.
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
}

// The start-up flag is unused, so every call disables the two lists and shows the project.
void ProjectDetailsPage::initForm(bool) {
    // The Units and Region lists are shown but cannot be changed in this edition.
    units_->setEnabled(false);
    region_->setEnabled(false);
    showProject();
}

void ProjectDetailsPage::refresh() { showProject(); }

void ProjectDetailsPage::showProject() {
    const Project& p = host().project();
    // Raised for the whole copy so that setPlainText below does not run notesChanged's truncation
    // or write the notes back.
    loading_ = true;
    setTextIfDifferent(name_, p.ProjectName);
    setTextIfDifferent(number_, p.ProjectNumber);
    setTextIfDifferent(location_, p.ProjectLocation);
    setTextIfDifferent(date_, p.ProjectDate);
    setTextIfDifferent(company_, p.DesignerCompany);
    setTextIfDifferent(contact_, p.DesignerContact);
    if (notes_->toPlainText() != p.DesignNotes) notes_->setPlainText(p.DesignNotes);
    // On these non-editable lists, a text that matches no item leaves the current selection
    // unchanged.
    units_->setCurrentText(p.Units);
    region_->setCurrentText(p.Region);

    // The target box keeps what the user typed while it stands for the stored target. A new project's
    // placeholder target (1 %) shows an empty box, so that a target has to be typed before leaving.
    const auto typed = BoxNumber(target_->text());
    if (!typed || *typed != p.TargetTss)
        target_->setText(p.TargetTss == kNewProjectTarget ? QString() : ShortestText(p.TargetTss));

    // Any objective type other than runoff volume is shown as the "none" row.
    const int objective =
        p.OptionalObjectiveType == kObjectiveRunoffVolume ? kObjectiveRunoffIndex : kObjectiveNoneIndex;
    if (objective_->currentIndex() != objective) objective_->setCurrentIndex(objective);
    // Called with byUser false, it still writes the type into the project and zeroes the value for
    // "none", but it never clears the results.
    chooseObjective(objective, false);
    if (objective == kObjectiveRunoffIndex) {
        const auto shown = BoxNumber(objectiveValue_->text());
        // A blank box with a stored 0 stays blank, matching the edit handler's rule that blank
        // means 0.
        const bool blankForZero = objectiveValue_->text().trimmed().isEmpty() && p.OptionalObjectiveValue == 0.0f;
        if (!blankForZero && (!shown || *shown != p.OptionalObjectiveValue))
            objectiveValue_->setText(ShortestText(p.OptionalObjectiveValue));
    }
    loading_ = false;
}

// Stores the chosen row's text as the objective type. Runoff enables the value box, while "none"
// empties and disables it and zeroes the value. Only a user choice moves the focus, takes the
// value from the box (0 when unreadable) and clears the results, and only when the type actually
// changed.
void ProjectDetailsPage::chooseObjective(int index, bool byUser) {
    Project& p = host().project();
    const QString chosen = objective_->itemText(index);
    const bool changed = chosen != p.OptionalObjectiveType;
    p.OptionalObjectiveType = chosen;
    if (index == kObjectiveRunoffIndex) {
        objectiveValue_->setEnabled(true);
        // The unit label is empty after "none", so switching from "none" to runoff starts with an
        // empty box. Reselecting runoff keeps the typed value.
        if (objectiveUnit_->text() != QStringLiteral("%")) objectiveValue_->clear();
        objectiveUnit_->setText(QStringLiteral("%"));
        if (byUser) objectiveValue_->setFocus(Qt::OtherFocusReason);
    } else {
        objectiveValue_->clear();
        objectiveValue_->setEnabled(false);
        objectiveUnit_->clear();
        p.OptionalObjectiveValue = 0.0f;
    }
    if (byUser) {
        if (index == kObjectiveRunoffIndex) {
            const auto value = BoxNumber(objectiveValue_->text());
            p.OptionalObjectiveValue = value ? *value : 0.0f;
        }
        if (changed) host().clearResults();
    }
}

void ProjectDetailsPage::notesChanged() {
    if (loading_) return;
    QString text = notes_->toPlainText();
    if (text.size() > kNotesLength) {
        // Typing or pasting past the limit: the box keeps the first 300 characters.
        const int cursor = std::min(notes_->textCursor().position(), kNotesLength);
        text.truncate(kNotesLength);
        // setPlainText emits textChanged again, and loading_ stops that call from re-entering this
        // truncation.
        loading_ = true;
        notes_->setPlainText(text);
        QTextCursor at = notes_->textCursor();
        at.setPosition(cursor);
        notes_->setTextCursor(at);
        loading_ = false;
    }
    // Stored on every user change, whether or not it was cut.
    host().project().DesignNotes = text;
}

bool ProjectDetailsPage::finish() {
    Project& p = host().project();
    // 1. Notes holding a line break (pasted) are cut before it.
    const QString notes = notes_->toPlainText();
    // Matches a carriage return, a line feed or the Unicode paragraph separator, whichever comes
    // first.
    const qsizetype lineBreak = notes.indexOf(QRegularExpression(QStringLiteral("[\r\n\u2029]")));
    // Only the text before the first break is kept. For example, "ab\ncd" becomes "ab" in both the
    // box and the project.
    if (lineBreak >= 0) {
        loading_ = true;
        notes_->setPlainText(notes.left(lineBreak));
        loading_ = false;
        p.DesignNotes = notes.left(lineBreak);
    }
    // 2. The runoff-volume objective: blank, or a number from 0 to 100.
    if (objective_->currentIndex() == kObjectiveRunoffIndex) {
        const QString text = objectiveValue_->text();
        const auto value = BoxNumber(text);
        const bool blank = text.trimmed().isEmpty();
        // For example, a blank box passes, while "abc", "150" and "-5" fail.
        if ((!blank && !value) || (value && (*value > kMaxPercent || *value < 0.0f))) {
            host().messages().show(Message{kObjectiveError, kRunoffObjectiveText, MessageIcon::Information});
            focusAndSelect(objectiveValue_);
            // Returning false keeps the wizard on this page.
            return false;
        }
    }
    // 3. The TSS removal target: a number from 1 to 100 (an empty box counts as 0).
    const QString text = target_->text();
    const auto value = BoxNumber(text);
    // An empty box counts as 0 and so fails the minimum check. For example, "", "0.5", "abc" and
    // "101" are refused, while "1" and "100" pass.
    const float target = value ? *value : 0.0f;
    if (target < kMinTarget || (!text.trimmed().isEmpty() && !value) || target > kMaxPercent) {
        host().messages().show(Message{kObjectiveError, kTargetText, MessageIcon::Information});
        focusAndSelect(target_);
        return false;
    }
    // The checked value is stored, so the project holds what the box shows when the page is left.
    p.TargetTss = target;
    return true;
}

} // namespace tarnsize
