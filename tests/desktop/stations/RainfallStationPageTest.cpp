// Step 4 through the real main window over a copy of the shipped installation: the grid, its filter
// and a station selected by clicking its row.
#include "desktop/stations/RainfallStationPage.h"

#include "support/WizardFixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace tarnsize;
using tarnsize::testing::WizardFixture;

namespace {

// Helpers that drive step 4 as a user would, through the fixture's main window, and read back the
// project that the page writes its selection into.
class RainfallPage : public WizardFixture {
protected:
    // Records a failure if the tab cannot be shown, then casts the step's page to the rainfall
    // page; the cast assumes the page at kRainfallStep is of that class.
    RainfallStationPage* showPage() {
        EXPECT_TRUE(window->showTab(kRainfallStep));
        return static_cast<RainfallStationPage*>(window->page(kRainfallStep));
    }
    // Mouse input goes to the table's viewport, so the click lands on the centre of the row's
    // column 1 (ID) cell; the item at (row, 1) must exist.
    static void clickRow(RainfallStationPage* page, int row) {
        QTableWidget* grid = page->grid();
        const QRect cell = grid->visualItemRect(grid->item(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Returns the texts of column `c` in row order; every row must hold an item in that column,
    // since each one is dereferenced.
    static QStringList column(const QTableWidget* grid, int c) {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r) texts << grid->item(r, c)->text();
        return texts;
    }
    // setCurrentIndex alone does not emit activated, so it is emitted here as a user's choice
    // would emit it. ASSERT_GE returns only from this helper, so the calling test carries on after
    // an entry that is not found.
    static void choose(QComboBox* box, const QString& text) {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Both helpers look widgets up by object name anywhere under the window; label() dereferences
    // the result, so that name must exist.
    QString label(const char* name) const { return window->findChild<QLabel*>(QLatin1String(name))->text(); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(QLatin1String(name)); }
};

TEST_F(RainfallPage, ListsEveryShippedStationSortedByStateAndIdUnderTheTenHeadings) {
    RainfallStationPage* page = showPage();
    const QTableWidget* grid = page->grid();
    // There are ten columns, but only the first seven have visible headings; columns 7 to 9 are
    // checked to be hidden.
    ASSERT_EQ(grid->columnCount(), 10);
    QStringList headers;
    for (int c = 0; c < 7; ++c) headers << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"State/Prov.", "ID #", "Location", "Yrs", "Elev (m)", "Coordinates", "Res"}));
    for (int c = 7; c < 10; ++c) EXPECT_TRUE(grid->isColumnHidden(c)) << c;
    // Integer division: 2300 / 15 is 153 pixels.
    EXPECT_EQ(grid->columnWidth(2), 2300 / 15);

    // Rows come state by state, and the two Colorado stations appear in id order, 1443 then 3005.
    EXPECT_EQ(column(grid, 0), (QStringList{"California", "Colorado", "Colorado", "Illinois", "North Carolina",
                                            "Pennsylvania", "Texas"}));
    EXPECT_EQ(column(grid, 1), (QStringList{"5242", "1443", "3005", "6157", "301", "6889", "5193"}));
    // The years of record with one decimal (North Carolina: 25 months).
    EXPECT_EQ(column(grid, 3), (QStringList{"1.0", "1.0", "31.0", "1.0", "2.1", "9.1", "1.0"}));
    EXPECT_TRUE(grid->selectedItems().isEmpty()) << "no row looks selected before a station is";
    EXPECT_EQ(label("selectedLocation"), "No station selected: click a row of the list.");
    EXPECT_EQ(page->stateFilter()->itemText(0), " All");
    // Seven entries: " All" plus the six distinct states of the grid, since Colorado is listed
    // twice.
    EXPECT_EQ(page->stateFilter()->count(), 7);
    EXPECT_EQ(label("selectedState"), "State/Prov.");
    // Delete waits for a station to be selected.
    EXPECT_FALSE(button("deleteStation")->isEnabled());
}

TEST_F(RainfallPage, ClickingARowSelectsThatStationIntoTheProject) {
    RainfallStationPage* page = showPage();
    // rowOfStation gives the grid row of the id, or a negative value when the id is not listed.
    const int row = page->rowOfStation(QStringLiteral("6889"));
    ASSERT_GE(row, 0);
    clickRow(page, row);

    EXPECT_EQ(project.StationId, "6889");
    EXPECT_EQ(project.StationState, "Pennsylvania");
    EXPECT_EQ(project.StationLocation, "PHILADELPHIA INTL AP");
    EXPECT_EQ(project.StartYear, 1988);
    EXPECT_EQ(project.EndYear, 1997);
    EXPECT_EQ(project.StationCode, "PA");
    // The key joins the state code and the id (PA + 6889); the file is that key plus .ndc in the
    // install's Rainfall folder.
    EXPECT_EQ(project.RainfallFilePath, installPath() + "/Rainfall/PA6889.ndc");
    EXPECT_EQ(project.StationKey, "PA6889");
    // StationRow counts from one, while the grid counts from zero.
    EXPECT_EQ(project.StationRow, row + 1);
    EXPECT_EQ(label("selectedLocation"), "PHILADELPHIA INTL AP");
    EXPECT_EQ(label("selectedState"), "Pennsylvania, station 6889");
    EXPECT_TRUE(button("deleteStation")->isEnabled());
    EXPECT_TRUE(button("modifyStation")->isEnabled());

    // Back on the page later, the same row is selected again (Rowupdate) and the frame still shows it.
    ASSERT_TRUE(window->showTab(kSiteDetailsStep));
    showPage();
    EXPECT_EQ(page->grid()->currentRow(), row);
    EXPECT_EQ(label("selectedLocation"), "PHILADELPHIA INTL AP");
}

// Colorado was not the active filter, so the grid narrows to its two stations and the first of
// them, 1443, becomes the project's station.
TEST_F(RainfallPage, ChoosingAFilterListsItsStationsAndSelectsTheFirstUnlessItWasAlreadyActive) {
    RainfallStationPage* page = showPage();
    choose(page->stateFilter(), QStringLiteral("Colorado"));
    EXPECT_EQ(column(page->grid(), 1), (QStringList{"1443", "3005"}));
    EXPECT_EQ(project.StationStateFilter, "Colorado");
    EXPECT_EQ(project.StationId, "1443") << "a new filter selects its first row as the station";

    // Row 1 of the filtered grid is 3005.
    clickRow(page, 1);
    EXPECT_EQ(project.StationId, "3005");
    // Choosing the filter that is already active must not reset the selection to the first row.
    choose(page->stateFilter(), QStringLiteral("Colorado"));
    EXPECT_EQ(project.StationId, "3005") << "the active filter chosen again keeps the station";

    // " All" begins with a space. Since the filter changes, all seven rows return and the first
    // (California, 5242) is selected.
    choose(page->stateFilter(), QStringLiteral(" All"));
    EXPECT_EQ(page->grid()->rowCount(), 7);
    EXPECT_EQ(project.StationId, "5242");
}

TEST_F(RainfallPage, UsUnitsShowTheElevationHeaderInFeet) {
    // Units are set before the page is shown, so the elevation heading is built in feet.
    project.Units = QStringLiteral("US");
    RainfallStationPage* page = showPage();
    EXPECT_EQ(page->grid()->horizontalHeaderItem(4)->text(), "Elev (ft)");
}

} // namespace
