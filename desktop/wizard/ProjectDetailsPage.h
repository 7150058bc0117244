#pragma once
// Step 1: project and designer information, notes, units and region, the water quality objective.
// Every box writes its project field as the user types. Leaving the page checks the objective: a
// runoff-volume value from 0 to 100 (or blank) and a TSS removal target from 1 to 100; a failed
// check shows its message and puts the cursor in the offending box with its text selected.
#include "core/project/Project.h"
#include "desktop/wizard/WizardPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tarnsize {

class ProjectDetailsPage final : public WizardPage {
    Q_OBJECT
public:
    explicit ProjectDetailsPage(WizardHost& host, QWidget* parent = nullptr);

    void initForm(bool startingUp) override;
    void refresh() override;
    bool finish() override;

    // The boxes, for tests.
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* dateBox() const { return date_; }
    QPlainTextEdit* notesBox() const { return notes_; }
    QComboBox* unitsList() const { return units_; }
    QComboBox* regionList() const { return region_; }
    QLineEdit* targetBox() const { return target_; }
    QComboBox* objectiveList() const { return objective_; }
    QLineEdit* objectiveBox() const { return objectiveValue_; }
    QLabel* objectiveUnitLabel() const { return objectiveUnit_; }

    static constexpr int kNotesLength = kMaxNotesChars; // characters the notes box keeps

private:
    // Shows the project's values in the boxes whose text does not already stand for them.
    void showProject();
    void chooseObjective(int index, bool byUser);
    void notesChanged();

    QLineEdit* name_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* location_ = nullptr;
    QLineEdit* date_ = nullptr;
    QLineEdit* company_ = nullptr;
    QLineEdit* contact_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QComboBox* units_ = nullptr;
    QComboBox* region_ = nullptr;
    QLineEdit* target_ = nullptr;
    QComboBox* objective_ = nullptr;
    QLineEdit* objectiveValue_ = nullptr;
    QLabel* objectiveUnit_ = nullptr;
    bool loading_ = false;
};

} // namespace tarnsize
