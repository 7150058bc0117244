// Step 3 driven as a user would: the floating edit box (click, type on the grid, Enter and Tab), the
// count box and its limit, the commands, the unit headers and the check on leaving the step.
#include "desktop/wizard/UpstreamStoragePage.h"
#include "core/project/ProjectOperations.h"
#include "support/WizardFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace tarnsize;

namespace {

// Title of the limit warning. Both the count box and the insert command must raise it.
const QString kLimitTitle = QStringLiteral("Error - Program Limited to 20 Storage Discharge Points");

class UpstreamStoragePageTest : public tarnsize::testing::WizardFixture {
protected:
    // The window is activated as well as exposed so that the checks on QApplication::focusWidget()
    // can hold. The page pointer stays valid because every test stays in this one window.
    void SetUp() override {
        WizardFixture::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(window->showTab(kStorageStep));
        page = static_cast<UpstreamStoragePage*>(window->page(kStorageStep));
    }
    // Rows are 1-based and columns 0-based: clickCell(2, 0) clicks the centre of model index (1,
    // 0).
    void clickCell(int row, int column) {
        QTableWidget* grid = page->grid();
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Selecting first makes the keystrokes replace the count. Each keystroke is seen by the page
    // as it is typed, so "25" passes through "2".
    void typeCount(const QString& text) {
        page->countBox()->selectAll();
        QTest::keyClicks(page->countBox(), text);
    }
    // Same row and column convention as clickCell.
    QString cell(int row, int column) const { return page->grid()->item(row - 1, column)->text(); }
    UpstreamStoragePage* page = nullptr;
};

} // namespace

TEST_F(UpstreamStoragePageTest, TheEditBoxOpensOverTheCellAndEnterAndTabMoveOn) {
    typeCount(QStringLiteral("3"));
    ASSERT_EQ(page->grid()->rowCount(), 3);

    clickCell(2, 0);
    QLineEdit* box = page->editBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box);
    // Model row 1 is 1-based row 2, the cell that was clicked.
    const QRect cellRect = page->grid()->visualRect(page->grid()->model()->index(1, 0));
    EXPECT_TRUE(cellRect.contains(box->geometry())) << "the box lies over the cell it edits";
    QTest::keyClicks(box, QStringLiteral("5a-"));
    // The key filter lets the digit through and drops "a" and "-".
    EXPECT_EQ(box->text(), QStringLiteral("5")) << "the key filter";
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(cell(2, 0), QStringLiteral("5"));
    // Enter commits and moves along the row, from (1, 0) to (1, 1).
    EXPECT_EQ(page->grid()->currentRow(), 1);
    EXPECT_EQ(page->grid()->currentColumn(), 1);

    // Typing on the grid opens the box with that key; Tab moves to the next row's first cell.
    QTest::keyClicks(page->grid(), QStringLiteral("2"));
    ASSERT_TRUE(box->isVisible());
    // Tab from the last column wraps to the first column of the next row: (1, 1) goes to (2, 0).
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(cell(2, 1), QStringLiteral("2"));
    EXPECT_EQ(page->grid()->currentRow(), 2);
    EXPECT_EQ(page->grid()->currentColumn(), 0);

    // The "9" goes into row 3, column 0, and Tab moves to column 1 of the same row. The "4" opened
    // there stays uncommitted until the sort click.
    QTest::keyClicks(page->grid(), QStringLiteral("9"));
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClicks(page->grid(), QStringLiteral("4"));
    // Leaving the box (a click on a command) commits it.
    QTest::mouseClick(page->sortButton(), Qt::LeftButton);
    EXPECT_EQ(cell(3, 1), QStringLiteral("4"));

    // Results are set by hand so that leaving the step can show whether it clears them.
    project.ResultsAvailable = true;
    ASSERT_TRUE(window->showTab(kRainfallStep));
    EXPECT_EQ(project.StoragePointCount, 3);
    // Row r of the grid lands at index r - 1 of the project arrays. Flow is stored in m3/s: 2 L/s
    // / 1000 = 0.002.
    EXPECT_EQ(project.Storage[1], 5.0f);
    EXPECT_FLOAT_EQ(project.Discharge[1], 0.002f) << "2 L/s stored in m3/s";
    EXPECT_EQ(project.Storage[2], 9.0f);
    EXPECT_FALSE(project.ResultsAvailable) << "changed points clear the results";

    // Re-entering and leaving with no edits must keep the results flag.
    project.ResultsAvailable = true;
    ASSERT_TRUE(window->showTab(kStorageStep));
    ASSERT_TRUE(window->showTab(kRainfallStep));
    EXPECT_TRUE(project.ResultsAvailable) << "passing through the step changes nothing";
}

TEST_F(UpstreamStoragePageTest, TheCountStopsAtTwentyWithTheLimitWarning) {
    // "2" is accepted first. "25" is over the limit, so the warning is shown and the box and grid
    // fall back to 20.
    typeCount(QStringLiteral("25"));
    ASSERT_FALSE(messages.messages.isEmpty());
    EXPECT_EQ(messages.messages.last().title, kLimitTitle);
    EXPECT_EQ(messages.messages.last().text, QStringLiteral("Maximum of 20 Storage Discharge Values Allowed"));
    EXPECT_EQ(messages.messages.last().icon, MessageIcon::Warning);
    EXPECT_EQ(page->countBox()->text(), QStringLiteral("20"));
    EXPECT_EQ(page->grid()->rowCount(), 20);
    // The project count follows the box at once, without leaving the step.
    EXPECT_EQ(project.StoragePointCount, 20);

    messages.messages.clear();
    clickCell(5, 0);
    // Inserting when already at 20 rows gives the same warning once and adds no row.
    QTest::mouseClick(page->insertBeforeButton(), Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].title, kLimitTitle);
    EXPECT_EQ(page->grid()->rowCount(), 20);

    // Clear: one (0, 0) point and the results cleared.
    project.ResultsAvailable = true;
    QTest::mouseClick(page->clearButton(), Qt::LeftButton);
    EXPECT_EQ(page->grid()->rowCount(), 1);
    EXPECT_EQ(page->countBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(project.StoragePointCount, 1);
    EXPECT_FALSE(project.ResultsAvailable);
    // Clear also hides any open edit box.
    EXPECT_FALSE(page->editBox()->isVisible());
}

TEST_F(UpstreamStoragePageTest, InsertAndDeleteUpdateTheCountBox) {
    clickCell(1, 0);
    // Starting from one row, two inserts after row 1 give 3. The inserted rows hold "0".
    QTest::mouseClick(page->insertAfterButton(), Qt::LeftButton);
    QTest::mouseClick(page->insertAfterButton(), Qt::LeftButton);
    EXPECT_EQ(page->countBox()->text(), QStringLiteral("3"));
    EXPECT_EQ(project.StoragePointCount, 3);
    EXPECT_EQ(cell(3, 0), QStringLiteral("0"));
    // Delete takes one row away and the count box follows.
    QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(page->countBox()->text(), QStringLiteral("2"));
    EXPECT_EQ(page->grid()->rowCount(), 2);
}

TEST_F(UpstreamStoragePageTest, LeavingWithABadCellShowsTheMessageAndOpensTheBoxOnIt) {
    typeCount(QStringLiteral("4"));
    // Row 3 has a zero flow after the first point, which breaks the non-zero rule. That is 1-based
    // row 3, column 1, i.e. model (2, 1).
    const char* cells[4][2] = {{"0", "0"}, {"1", "1"}, {"2", "0"}, {"3", "3"}};
    for (int r = 1; r <= 4; ++r)
        for (int c = 0; c < 2; ++c) {
            clickCell(r, c);
            QTest::keyClicks(page->editBox(), QLatin1String(cells[r - 1][c]));
            QTest::keyClick(page->editBox(), Qt::Key_Return);
        }
    // Next is refused. One message is shown, and the box reopens with focus on the offending cell.
    QTest::mouseClick(window->nextButton(), Qt::LeftButton);
    EXPECT_EQ(window->currentStep(), kStorageStep);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error entering storage-discharge values"));
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("Only non-zero numeric entries are possible in the storage table."));
    EXPECT_TRUE(page->editBox()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), page->editBox());
    EXPECT_EQ(page->grid()->currentRow(), 2);
    EXPECT_EQ(page->grid()->currentColumn(), 1);

    // A first point that is not exactly "0" gives E5 in the project's units.
    QTest::keyClicks(page->editBox(), QStringLiteral("2"));
    clickCell(1, 0);
    QTest::keyClicks(page->editBox(), QStringLiteral("0.0"));
    messages.messages.clear();
    // showTab applies the same leave check as Next and returns false. The grid is left on model
    // (0, 0), the point that failed.
    EXPECT_FALSE(window->showTab(kRainfallStep));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("The first storage-discharge entry must be 0 cu-m and 0 L/s."));
    EXPECT_EQ(page->grid()->currentRow(), 0);
    EXPECT_EQ(page->grid()->currentColumn(), 0);
}

TEST_F(UpstreamStoragePageTest, HeadersCarryTheUnitsOfEitherSystem) {
    const auto header = [this](int column) { return page->grid()->horizontalHeaderItem(column)->text(); };
    EXPECT_EQ(header(0), QStringLiteral("Storage (cu-m)"));
    EXPECT_EQ(header(1), QStringLiteral("Flow (L/s)"));
    // The storage column is at least its fixed width and at least as wide as its heading text in
    // the grid's font.
    EXPECT_GE(page->grid()->columnWidth(0), UpstreamStoragePage::kStorageColumnWidthPx);
    EXPECT_GE(page->grid()->columnWidth(0), page->grid()->fontMetrics().horizontalAdvance(header(0)))
        << "the heading fits";
    ChangeUnits(project, QStringLiteral("US"));
    // Leaving and re-entering the step makes the headers follow the changed unit system.
    ASSERT_TRUE(window->showTab(kRainfallStep));
    ASSERT_TRUE(window->showTab(kStorageStep));
    EXPECT_EQ(header(0), QStringLiteral("Storage (ac-ft)"));
    EXPECT_EQ(header(1), QStringLiteral("Flow (cfs)"));
}

TEST_F(UpstreamStoragePageTest, PointsHoldingValuesAreCutOffOrClearedOnlyAfterAYes) {
    typeCount(QStringLiteral("4"));
    // Rows 2 to 4 get r * 10 + c, so row 4, column 1 holds "41" and row 1 keeps its starting
    // values.
    for (int r = 2; r <= 4; ++r)
        for (int c = 0; c < 2; ++c) {
            clickCell(r, c);
            QTest::keyClicks(page->editBox(), QString::number(r * 10 + c));
            QTest::keyClick(page->editBox(), Qt::Key_Return);
        }
    ASSERT_EQ(cell(4, 1), QStringLiteral("41"));
    messages.messages.clear();

    // "2" on the way to "20" cuts nothing and asks nothing.
    typeCount(QStringLiteral("20"));
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(page->grid()->rowCount(), 20);
    EXPECT_EQ(cell(4, 1), QStringLiteral("41"));
    // Going back to 4 cuts only rows 5 to 20, which are empty, so no question is asked.
    typeCount(QStringLiteral("4"));
    EXPECT_TRUE(messages.messages.isEmpty()) << "the points cut off (5 to 20) are empty";

    // The queue is used in order: No then Yes for the two count passes, No then Yes for the two
    // Clear passes. The loop variables only pick what is expected, so they must match this order.
    messages.answers = {MessageAnswer::No, MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Yes};
    for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        SCOPED_TRACE(answer == MessageAnswer::Yes ? "yes" : "no");
        messages.messages.clear();
        // Typing "2" removes nothing. The question comes only on Return.
        typeCount(QStringLiteral("2"));
        EXPECT_EQ(page->grid()->rowCount(), 4) << "nothing goes while the box is being typed in";
        QTest::keyClick(page->countBox(), Qt::Key_Return);
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Question);
        EXPECT_EQ(messages.messages[0].text,
                  QStringLiteral("Lowering the number of storage points to 2 removes points 3 to 4, which hold values. "
                                 "Remove them?"));
        // Yes keeps 2 rows. No keeps all 4, and the box is put back to "4".
        const int kept = answer == MessageAnswer::Yes ? 2 : 4;
        EXPECT_EQ(page->grid()->rowCount(), kept);
        EXPECT_EQ(page->countBox()->text(), QString::number(kept));
    }
    // The project count is 2 after the Yes pass.
    EXPECT_EQ(project.StoragePointCount, 2);

    for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        messages.messages.clear();
        QTest::mouseClick(page->clearButton(), Qt::LeftButton);
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Question);
        // Clear asks because rows hold values. No keeps the 2 rows, Yes leaves the single point.
        EXPECT_EQ(page->grid()->rowCount(), answer == MessageAnswer::Yes ? 1 : 2);
    }
}
