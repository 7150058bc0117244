/*
 * Shows the storage-discharge step. A read-only `QTableWidget` mirrors a `StorageTable` (`table_`)
 * whose rows are numbered from 1, while grid rows are numbered from 0, hence the ±1 at every
 * crossing. Editing goes through one floating `QLineEdit` placed over the current cell:
 * `openEditor` fills and shows it, and `commitEditor` writes it back to `table_`. Every row
 * command, clear or count change commits first, then redisplays through `showTable`. `showing_`
 * marks grid changes made by code, so that `currentCellChanged` does not move `table_`'s current
 * cell. `finish` commits, settles a pending count, checks the table and only then stores it into
 * the Project.
 */
#include "desktop/wizard/UpstreamStoragePage.h"

#include "core/common/Message.h"
#include "core/project/NumberFormat.h"
#include "core/project/Project.h"
#include "core/project/Units.h"
#include "core/wizard/BoxNumber.h"
#include "desktop/wizard/GridColumns.h"
#include "desktop/wizard/NumericKeyFilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnsize {
namespace {

const QString kLimitTitle = QStringLiteral("Error - Program Limited to 20 Storage Discharge Points");
const QString kLimitText = QStringLiteral("Maximum of 20 Storage Discharge Values Allowed");
// The box is centred in the cell. For example, a cell at (0, 16) sized 80×16 gives a box at (1,
// 17) sized 78×14.
constexpr int kEditBoxInsetPx = 2; // the edit box is the cell less 2 pixels each way

// The keys that commit the edit box and advance to the next cell.
bool movesOn(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

} // namespace

UpstreamStoragePage::UpstreamStoragePage(WizardHost& host, QWidget* parent) : WizardPage(host, kStorageStep, parent) {
    instruction_ = new QLabel;
    instruction_->setObjectName(QStringLiteral("instruction"));
    instruction_->setWordWrap(true);
    explanation_ = new QLabel;
    explanation_->setObjectName(QStringLiteral("explanation"));
    explanation_->setWordWrap(true);

    count_ = new QLineEdit;
    count_->setObjectName(QStringLiteral("storagePointCount"));
    count_->setAlignment(Qt::AlignCenter);
    count_->setFixedWidth(60);
    connect(count_, &QLineEdit::textEdited, this, &UpstreamStoragePage::countEdited);
    // Leaving the count box first settles any lowered count that is waiting, then puts the current
    // cell at the first point's storage cell.
    connect(count_, &QLineEdit::editingFinished, this, [this] {
        settleCount();
        table_.setCurrent(1, StorageTable::kStorageColumn);
        showCurrentCell();
    });

    grid_ = new QTableWidget(1, 2);
    grid_->setObjectName(QStringLiteral("storageGrid"));
    // The grid's own editors never open; all entry goes through `edit_`. Tab navigation is off,
    // and `eventFilter` takes the grid's keys.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setMinimumSectionSize(kRowHeightPx);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeightPx);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // Qt reports -1 when no cell is current. Grid row r becomes table row r + 1.
        if (!showing_ && row >= 0 && column >= 0) table_.setCurrent(row + 1, column);
    });
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) { openEditor(row + 1, column); });

    // The floating edit box: borderless and centred, over the cell being edited.
    edit_ = new QLineEdit(grid_->viewport());
    edit_->setObjectName(QStringLiteral("storageCellEditor"));
    edit_->setFrame(false);
    edit_->setAlignment(Qt::AlignCenter);
    edit_->hide();
    edit_->installEventFilter(this);

    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QLatin1String(text));
        b->setObjectName(QLatin1String(name));
        return b;
    };
    insertBefore_ = button("insertBefore", "Insert Row Before Highlight");
    insertAfter_ = button("insertAfter", "Insert Row After Highlight");
    delete_ = button("deleteRow", "Delete Highlighted Row");
    sort_ = button("sortTable", "Sort Storage Table");
    clear_ = button("clearTable", "Clear");
    // Each command commits an open edit first, so the typed text lands in its own row before rows
    // shift. A null string tells `afterRowCommand` to refill the box from the current cell.
    connect(insertBefore_, &QPushButton::clicked, this, [this] {
        commitEditor();
        afterRowCommand(table_.insertBefore(), QString());
    });
    connect(insertAfter_, &QPushButton::clicked, this, [this] {
        commitEditor();
        afterRowCommand(table_.insertAfter(), QString());
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        commitEditor();
        const QString text = table_.deleteCurrent();
        // The text returned by `deleteCurrent` becomes the edit box's text.
        afterRowCommand(StorageTable::Outcome::Done, text);
    });
    connect(sort_, &QPushButton::clicked, this, [this] {
        commitEditor();
        // Moving focus to the grid takes it off the edit box before the rows are reordered.
        grid_->setFocus(Qt::OtherFocusReason);
        table_.sortByStorage();
        showTable();
    });
    connect(clear_, &QPushButton::clicked, this, [this] {
        commitEditor();
        // Asks only when some point from the first onward holds a value. "No" leaves the table
        // untouched.
        if (table_.holdsValuesFrom(1) &&
            !confirmRemoval(QStringLiteral("Clear empties the storage table: the %1 points and their values are "
                                           "removed, leaving the (0, 0) point. Clear the table?")
                                .arg(table_.count())))
            return;
        Project& p = this->host().project();
        // Zeroes only up to `kMaxStoragePoints` entries, even if the stored count is larger than
        // the arrays.
        for (int i = 0; i < std::min(p.StoragePointCount, int{kMaxStoragePoints}); ++i) {
            p.Storage[static_cast<size_t>(i)] = 0.0f;
            p.Discharge[static_cast<size_t>(i)] = 0.0f;
        }
        p.StoragePointCount = 1;
        // `editing_` is cleared before hiding, so the focus-out that hiding may cause does not
        // commit the box into the emptied table.
        editing_ = false;
        edit_->setText(QStringLiteral("0"));
        edit_->hide();
        table_.clear();
        editRow_ = 1;
        editColumn_ = StorageTable::kStorageColumn;
        count_->setText(QStringLiteral("1"));
        showTable();
        // Results are cleared on every Clear, whether or not the table held values.
        this->host().clearResults();
    });

    // The upstream flow diverter (not offered in this edition).
    diverter_ = new QGroupBox(QStringLiteral("Upstream flow diverter"));
    diverter_->setObjectName(QStringLiteral("diverter"));
    diverterTick_ = new QCheckBox;
    diverterBox_ = new QLineEdit;
    diverterBox_->setAlignment(Qt::AlignCenter);
    diverterBox_->setFixedWidth(80);
    NumericKeyFilter::install(diverterBox_);
    auto* diverterRow = new QHBoxLayout(diverter_);
    diverterRow->addWidget(diverterTick_);
    diverterRow->addWidget(diverterBox_);
    diverterRow->addStretch(1);
    // Ignored while `refresh` sets the tick. Ticking stores the box's flow, with an empty box
    // counting as 0, in internal units. Unticking stores `kNoDiverter`.
    connect(diverterTick_, &QCheckBox::toggled, this, [this](bool ticked) {
        if (showing_) return;
        diverterBox_->setVisible(ticked);
        Project& p = this->host().project();
        p.DiverterMaxFlow =
            ticked ? FlowUnitsToInternal(p, BoxNumber(diverterBox_->text()).value_or(0.0f)) : kNoDiverter;
        this->host().clearResults();
    });
    connect(diverterBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
        Project& p = this->host().project();
        // A box that is not a number leaves `DiverterMaxFlow` as it was.
        if (const auto value = BoxNumber(text)) p.DiverterMaxFlow = FlowUnitsToInternal(p, *value);
        this->host().clearResults();
    });

    details_ = new QGroupBox;
    details_->setObjectName(QStringLiteral("storageDetails"));
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Number of Storage Points")));
    countRow->addWidget(count_);
    countRow->addStretch(1);
    auto* commands = new QVBoxLayout;
    for (QPushButton* b : {insertBefore_, insertAfter_, delete_, sort_, clear_})
        commands->addWidget(b, 0, Qt::AlignLeft);
    auto* minimum = new QLabel(
        QStringLiteral("Enter a minimum of three different storage-discharge values besides the (0, 0) entry."));
    minimum->setWordWrap(true);
    commands->addWidget(minimum);
    commands->addStretch(1);
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(grid_);
    tableRow->addSpacing(12);
    tableRow->addLayout(commands, 1);
    auto* detailsLayout = new QVBoxLayout(details_);
    detailsLayout->addLayout(countRow);
    detailsLayout->addLayout(tableRow, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(instruction_);
    layout->addWidget(explanation_);
    layout->addWidget(details_, 1);
    layout->addWidget(diverter_);
}

void UpstreamStoragePage::initForm(bool) {
    instruction_->setText(QStringLiteral("If your site does not include upstream OSD, select \"next\" to continue."));
    details_->setTitle(QStringLiteral("Upstream OSD (storage) details"));
    explanation_->setText(
        QStringLiteral("In some applications where upstream attenuation exists, a stage-storage and "
                       "stage-discharge relationship may be entered to assess the TSS removal of the Brennex System."));
    // The diverter group is built but kept hidden here.
    diverter_->hide();
}

void UpstreamStoragePage::refresh() {
    const Project& p = host().project();
    const UnitLabels labels = LabelsFor(p);
    // Column titles carry the project's current unit labels, so they are set on every `refresh`,
    // not once.
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Storage") + labels.StorageLabel, QStringLiteral("Flow") + labels.FlowLabel});
    FitGridColumn(grid_, StorageTable::kStorageColumn, kStorageColumnWidthPx);
    FitGridColumn(grid_, StorageTable::kDischargeColumn, kFlowColumnWidthPx);
    // The vertical scroll bar is always on, so its width is counted in the fixed grid width.
    grid_->setFixedWidth(GridWidth(grid_, grid_->verticalScrollBar()->sizeHint().width()));
    // Drops any open edit without committing it: `editing_` goes false before `hide`, so a
    // focus-out from hiding does nothing. The table is then reloaded from the Project.
    editing_ = false;
    edit_->hide();
    table_.load(p);
    count_->setText(QString::number(table_.count()));
    showTable();

    showing_ = true;
    diverterTick_->setText(QStringLiteral("Max. Flow to ") + p.BrandName + QStringLiteral(" ") + labels.FlowLabel);
    // A flow below `kNoDiverter` marks a diverter as set. The box shows it converted back to the
    // project's units with three decimals.
    const bool diverted = p.DiverterMaxFlow < kNoDiverter;
    diverterTick_->setChecked(diverted);
    diverterBox_->setVisible(diverted);
    diverterBox_->setText(diverted ? FormatPattern(FlowUnitsToExternal(p, p.DiverterMaxFlow), QStringLiteral("###.###"))
                                   : QString());
    showing_ = false;
}

void UpstreamStoragePage::showTable() {
    showing_ = true;
    // Grid items are created only for new rows, and kept ones are reused. `showing_` keeps the
    // current-cell changes made by resizing from reaching `table_`.
    grid_->setRowCount(table_.count());
    for (int row = 1; row <= table_.count(); ++row) {
        for (int column : {int{StorageTable::kStorageColumn}, int{StorageTable::kDischargeColumn}}) {
            QTableWidgetItem* item = grid_->item(row - 1, column);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                grid_->setItem(row - 1, column, item);
            }
            item->setText(table_.cell(row, column));
        }
    }
    showing_ = false;
    showCurrentCell();
}

void UpstreamStoragePage::showCurrentCell() {
    showing_ = true;
    // The echo of this `setCurrentCell` would call `table_.setCurrent`, and `showing_` blocks it.
    grid_->setCurrentCell(table_.currentRow() - 1, table_.currentColumn());
    showing_ = false;
}

void UpstreamStoragePage::moveEditBox() {
    // The rectangle follows scrolling, so this is recalled after `scrollToItem` and after every
    // redisplay.
    const QRect cell = grid_->visualRect(grid_->model()->index(table_.currentRow() - 1, table_.currentColumn()));
    edit_->setGeometry(cell.x() + kEditBoxInsetPx / 2, cell.y() + kEditBoxInsetPx / 2, cell.width() - kEditBoxInsetPx,
                       cell.height() - kEditBoxInsetPx);
}

void UpstreamStoragePage::openEditor(int row, int column) {
    // The edited cell is read back from `table_` after `setCurrent` rather than taken from the
    // arguments, so `editRow_` and `editColumn_` name the cell `table_` actually holds as current.
    table_.setCurrent(row, column);
    showCurrentCell();
    grid_->scrollToItem(grid_->item(table_.currentRow() - 1, table_.currentColumn()));
    editRow_ = table_.currentRow();
    editColumn_ = table_.currentColumn();
    moveEditBox();
    edit_->setText(table_.cell(editRow_, editColumn_));
    edit_->show();
    edit_->raise();
    // With the whole text selected, the first key typed replaces the old value.
    edit_->selectAll();
    edit_->setFocus(Qt::OtherFocusReason);
    editing_ = true;
}

void UpstreamStoragePage::commitEditor() {
    if (!editing_) return;
    // Cleared first, so the focus-out caused by `hide` below does not re-enter.
    editing_ = false;
    const int row = table_.currentRow();
    const int column = table_.currentColumn();
    // Rows may have gone since the box was opened; a box past the last row is dropped. Only that
    // one grid item is updated, with no full redisplay.
    if (editRow_ <= table_.count()) {
        table_.setCell(editRow_, editColumn_, edit_->text());
        if (QTableWidgetItem* item = grid_->item(editRow_ - 1, editColumn_)) item->setText(edit_->text());
    }
    edit_->hide();
    // Restores the cell that was current, since the write or the hide may have moved it.
    table_.setCurrent(row, column);
    showCurrentCell();
}

bool UpstreamStoragePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        if (event->type() == QEvent::FocusOut) {
            commitEditor();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (movesOn(key->key())) {
                // After the focus moves, `commitEditor` has nothing left to do if the focus-out
                // already committed; the call covers the case where it did not. Returning true
                // keeps the key from the box.
                grid_->setFocus(Qt::OtherFocusReason); // commits the box
                commitEditor();
                table_.moveOn();
                showCurrentCell();
                return true;
            }
            // Keys the numeric filter rejects are swallowed.
            if (!NumericKeyFilter::accepts(key->text(), key->modifiers())) return true;
        } else if (event->type() == QEvent::ShortcutOverride && movesOn(static_cast<QKeyEvent*>(event)->key())) {
            // Accepting the override makes Enter and Tab arrive as key presses to the box instead
            // of firing a shortcut.
            event->accept();
        }
    } else if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Any printable character without Ctrl, Alt or Meta counts as typing into the cell.
        const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (enter || typing) {
            openEditor(table_.currentRow(), table_.currentColumn());
            if (typing) {
                // The key starts the entry, replacing the selected text.
                QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
                QApplication::sendEvent(edit_, &again);
            }
            return true;
        }
    }
    return WizardPage::eventFilter(watched, event);
}

void UpstreamStoragePage::showLimit() {
    // Pins the project and the box at the maximum; `table_` itself is not touched here.
    host().project().StoragePointCount = StorageTable::kMaxPoints;
    count_->setText(QString::number(StorageTable::kMaxPoints));
    host().messages().show(Message{kLimitTitle, kLimitText, MessageIcon::Warning});
}

void UpstreamStoragePage::afterRowCommand(StorageTable::Outcome outcome, const QString& editText) {
    // At the limit, only the warning is shown and the grid is not redisplayed.
    if (outcome == StorageTable::Outcome::LimitReached) {
        showLimit();
        return;
    }
    host().project().StoragePointCount = table_.count();
    count_->setText(QString::number(table_.count()));
    edit_->setText(editText.isNull() ? table_.cell(table_.currentRow(), table_.currentColumn()) : editText);
    showTable();
    // The box is repositioned even while it is hidden, so a later `show` lands on the new current
    // cell.
    moveEditBox();
}

bool UpstreamStoragePage::confirmRemoval(const QString& text) {
    return host().messages().show(Message{QStringLiteral("Remove storage points"), text, MessageIcon::Question,
                                          MessageButtons::YesNo}) == MessageAnswer::Yes;
}

void UpstreamStoragePage::countEdited(const QString& text) {
    // A count that would cut off points holding values waits until the box is left (so that typing
    // "2" on the way to "20" cuts nothing) and is then asked about.
    const std::optional<int> asked = table_.countAskedBy(text);
    // Waits only when the asked count is lower and a point beyond it holds values. For example,
    // with 10 points and values in points 1 to 5, "2" waits (point 3 holds values) while "8"
    // applies at once. An unreadable text falls through to `applyCount`.
    countPending_ = asked && *asked < table_.count() && table_.holdsValuesFrom(*asked + 1);
    if (countPending_) return;
    applyCount(text);
}

void UpstreamStoragePage::settleCount() {
    if (!countPending_) return;
    countPending_ = false;
    // The box is read again, since it may have changed after it was marked pending.
    const std::optional<int> asked = table_.countAskedBy(count_->text());
    if (!asked || *asked >= table_.count()) return;
    const int first = *asked + 1;
    // With 10 points, asking for 9 names "point 10" and asking for 6 names "points 7 to 10".
    const QString points = first == table_.count() ? QStringLiteral("point %1").arg(first)
                                                   : QStringLiteral("points %1 to %2").arg(first).arg(table_.count());
    if (confirmRemoval(QStringLiteral("Lowering the number of storage points to %1 removes %2, which hold values. "
                                      "Remove them?")
                           .arg(*asked)
                           .arg(points))) {
        applyCount(count_->text());
    } else {
        // On "No", the box shows the count again and the points stay.
        count_->setText(QString::number(table_.count()));
    }
}

void UpstreamStoragePage::applyCount(const QString& text) {
    const int before = table_.count();
    const StorageTable::Outcome outcome = table_.setCountText(text);
    // An ignored text changes nothing, not even the project count.
    if (outcome == StorageTable::Outcome::Ignored) return;
    host().project().StoragePointCount = table_.count();
    showTable();
    // Results are cleared only when the number of points actually changed. The limit warning
    // follows the redisplay.
    if (table_.count() != before) host().clearResults();
    if (outcome == StorageTable::Outcome::LimitReached) showLimit();
}

bool UpstreamStoragePage::holdsPendingEdits() const {
    // An open box counts as a pending edit only if it still lies on an existing row and differs
    // from its cell.
    return table_.edited() ||
           (editing_ && editRow_ <= table_.count() && edit_->text() != table_.cell(editRow_, editColumn_));
}

bool UpstreamStoragePage::finish() {
    // The open box and any waiting count go into the table before the check, and the count may
    // bring a question.
    commitEditor();
    settleCount();
    Project& p = host().project();
    if (const auto problem = table_.check(p)) {
        host().messages().show(problem->message);
        // Opens the editor on the failing cell so the user can correct it.
        openEditor(problem->row, problem->column);
        return false;
    }
    // Points that changed make the last results those of another site.
    if (table_.store(p)) host().clearResults();
    return true;
}

} // namespace tarnsize
