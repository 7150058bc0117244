#pragma once
// Step 4: the station grid with its state/province filter, the "Selected Rainfall Station" frame and
// the three station commands ("Add Station", "Modify Station", "Delete Station").
//
// The grid lists the catalogue rows of the chosen filter (" All" or one state/province name), sorted
// by state/province and identifier; a click on a row selects that station into the project. Grid row
// numbers in the project (`StationRow`) count from 1, as the rows below the header; the QTableWidget
// rows count from 0, so grid row r is table row r - 1.
//
// For tests and other pages' walkthroughs: click a cell of `grid()` (QTest::mouseClick on its
// viewport at visualItemRect(item).center()) as a user would; `rowOfStation` finds a station's row.
#include "core/stations/StationCatalogue.h"
#include "desktop/wizard/WizardPage.h"

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tarnsize {

class StationDeleteDialog;
class StationEditorDialog;

class RainfallStationPage final : public WizardPage {
    Q_OBJECT
public:
    explicit RainfallStationPage(WizardHost& host, QWidget* parent = nullptr);
    ~RainfallStationPage() override;

    void initForm(bool startingUp) override;
    // Showing step 4: layout, filter list, FillRain and Rowupdate.
    void refresh() override;

    QTableWidget* grid() const { return grid_; }
    QComboBox* stateFilter() const { return filter_; }
    // The 0-based table row whose "ID #" cell is `id` (and whose state/province is `stateName` when
    // given), or -1.
    int rowOfStation(const QString& id, const QString& stateName = QString()) const;
    // The deletion window, once "Delete Station" opened it (it is hidden, not destroyed, afterwards).
    StationDeleteDialog* deleteDialog() const { return deleteDialog_; }

    // FillRain: fills the grid for a state/province name or " All".
    void fillRain(const QString& filter);
    // Rowupdate: reselects grid row StationRow (row 1 when StationRow is 0 or less).
    void rowUpdate();
    // RemoveRow: the deletion window removed the station of the grid's selected row from the catalogue;
    // the grid drops the row and no station is selected any more.
    void removeRow();

    // The catalogue over the installation database (valid while the program runs).
    const StationCatalogue& catalogue() const { return catalogue_; }

signals:
    // A station was selected into the project (a click, or the filter's first row).
    void stationSelected();

private:
    void buildLayout();
    void layoutGrid();
    void selectRow(int row);      // a click on table row `row`
    void chooseFilter(int index); // the filter list's entry `index` was chosen
    void showSelected();
    void setCommandsEnabled(bool on);
    void addStation();
    void modifyStation();
    void deleteStation();
    void afterEdit();
    QStringList cellsOfRow(int row) const;
    // Whether table row `row` lists the project's station (identifier and state/province).
    bool rowShowsProjectStation(int row) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    StationCatalogue catalogue_;
    QList<StateEntry> states_;
    QString previousFilter_;

    QComboBox* filter_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLabel* selectedLocation_ = nullptr;
    QLabel* selectedState_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* modify_ = nullptr;
    QPushButton* delete_ = nullptr;
    StationDeleteDialog* deleteDialog_ = nullptr; // a child of the page, created on first use
};

} // namespace tarnsize
