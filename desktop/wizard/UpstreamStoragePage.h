#pragma once
// Step 3: the storage-discharge table of upstream attenuation and its commands. The table is a
// read-only grid with an edit box laid over the cell being edited: a click or a typed key opens it,
// Enter and Tab commit it and move on, leaving it commits it. The commands insert, delete, sort and
// clear points and the "Number of Storage Points" box sets their count, up to 20; points holding values
// are not cut off by a lower count or "Clear" without a question. The cells become
// the project's points when the step is left and every cell has passed the check.
#include "core/wizard/StorageTable.h"
#include "desktop/wizard/WizardPage.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarnsize {

class UpstreamStoragePage final : public WizardPage {
    Q_OBJECT
public:
    explicit UpstreamStoragePage(WizardHost& host, QWidget* parent = nullptr);

    void initForm(bool startingUp) override;
    void refresh() override;
    bool finish() override;
    bool holdsPendingEdits() const override;

    // The controls, for tests.
    QTableWidget* grid() const { return grid_; }
    QLineEdit* editBox() const { return edit_; }
    QLineEdit* countBox() const { return count_; }
    QPushButton* insertBeforeButton() const { return insertBefore_; }
    QPushButton* insertAfterButton() const { return insertAfter_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* sortButton() const { return sort_; }
    QPushButton* clearButton() const { return clear_; }
    const StorageTable& table() const { return table_; }

    // Twips of the stated layout at 15 twips per pixel.
    static constexpr int kStorageColumnWidthPx = 1200 / 15;
    static constexpr int kFlowColumnWidthPx = 1000 / 15;
    static constexpr int kRowHeightPx = 250 / 15;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTable();
    void showCurrentCell();
    // StorMove: the edit box over the current cell (its size less 2 pixels).
    void moveEditBox();
    void openEditor(int row, int column);
    void commitEditor();
    void showLimit();
    void countEdited(const QString& text);
    // The count box's text becomes the table's count (new points have empty cells).
    void applyCount(const QString& text);
    // A lower count waiting in the box is asked about and applied, or the box shows the count again.
    void settleCount();
    // Asks before points holding values go; true on "Yes".
    bool confirmRemoval(const QString& text);
    void afterRowCommand(StorageTable::Outcome outcome, const QString& editText);

    StorageTable table_;
    QLabel* instruction_ = nullptr;
    QLabel* explanation_ = nullptr;
    QGroupBox* details_ = nullptr;
    QLineEdit* count_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QPushButton* insertBefore_ = nullptr;
    QPushButton* insertAfter_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* sort_ = nullptr;
    QPushButton* clear_ = nullptr;
    QGroupBox* diverter_ = nullptr;
    QCheckBox* diverterTick_ = nullptr;
    QLineEdit* diverterBox_ = nullptr;
    bool editing_ = false; // the edit box is open on (editRow_, editColumn_)
    int editRow_ = 1;
    int editColumn_ = 0;
    bool showing_ = false; // the grid is being filled: its signals are not the user's
    bool countPending_ = false; // the count box asks for fewer points than hold values: asked on leaving it
};

} // namespace tarnsize
