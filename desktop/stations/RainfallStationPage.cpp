#include "desktop/stations/RainfallStationPage.h"

#include "core/project/Project.h"
#include "core/project/Units.h"
#include "core/startup/StartupSession.h"
#include "core/stations/StationSelection.h"
#include "desktop/common/Twips.h"
#include "desktop/stations/StationDeleteDialog.h"
#include "desktop/stations/StationEditorDialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace tarnsize {

namespace {

constexpr int kHeaderPaddingPx = 16; // room around a heading's text
// Column widths of the grid in twips, columns 0 to 6; columns 7 to 9 are hidden.
constexpr std::array<int, 7> kColumnTwips{1450, 700, 2300, 450, 700, 2200, 510};
const QString kStateCaption = QStringLiteral("State/Prov.");

QString ElevationHeader(const Project& project) { return QStringLiteral("Elev") + LabelsFor(project).LengthLabel; }

} // namespace

RainfallStationPage::RainfallStationPage(WizardHost& host, QWidget* parent)
    : WizardPage(host, kRainfallStep, parent), catalogue_(host.session().database()) {
    buildLayout();
}

RainfallStationPage::~RainfallStationPage() = default;

void RainfallStationPage::buildLayout() {
    auto* layout = new QVBoxLayout(this);

    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("Search by State/Province:"));
    filter_ = new QComboBox;
    filter_->setObjectName(QStringLiteral("stateFilter"));
    filter_->setMinimumContentsLength(18);
    filterLabel->setBuddy(filter_);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(filter_);
    filterRow->addStretch(1);
    layout->addLayout(filterRow);
    connect(filter_, &QComboBox::activated, this, &RainfallStationPage::chooseFilter);

    grid_ = new QTableWidget(0, kStationColumnCount);
    grid_->setObjectName(QStringLiteral("stationGrid"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { selectRow(row); });
    layout->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    auto* frame = new QGroupBox(QStringLiteral("Selected Rainfall Station"));
    frame->setObjectName(QStringLiteral("selectedStation"));
    auto* frameLayout = new QVBoxLayout(frame);
    selectedLocation_ = new QLabel;
    selectedLocation_->setObjectName(QStringLiteral("selectedLocation"));
    selectedState_ = new QLabel(kStateCaption);
    selectedState_->setObjectName(QStringLiteral("selectedState"));
    QFont bold = selectedLocation_->font();
    bold.setBold(true);
    selectedLocation_->setFont(bold);
    frameLayout->addWidget(selectedLocation_);
    frameLayout->addWidget(selectedState_);
    frame->setMinimumWidth(300);
    bottom->addWidget(frame);
    bottom->addStretch(1);

    auto* commands = new QVBoxLayout;
    add_ = new QPushButton(QStringLiteral("Add Station"));
    add_->setObjectName(QStringLiteral("addStation"));
    modify_ = new QPushButton(QStringLiteral("Modify Station"));
    modify_->setObjectName(QStringLiteral("modifyStation"));
    delete_ = new QPushButton(QStringLiteral("Delete Station"));
    delete_->setObjectName(QStringLiteral("deleteStation"));
    for (QPushButton* b : {add_, modify_, delete_}) commands->addWidget(b);
    bottom->addLayout(commands);
    layout->addLayout(bottom);
    connect(add_, &QPushButton::clicked, this, &RainfallStationPage::addStation);
    connect(modify_, &QPushButton::clicked, this, &RainfallStationPage::modifyStation);
    connect(delete_, &QPushButton::clicked, this, &RainfallStationPage::deleteStation);
    setCommandsEnabled(false);
}

void RainfallStationPage::initForm(bool) { setCommandsEnabled(!host().project().StationId.isEmpty()); }

void RainfallStationPage::layoutGrid() {
    const Project& project = host().project();
    QStringList headers{QStringLiteral("State/Prov."),
                        QStringLiteral("ID #"),
                        QStringLiteral("Location"),
                        QStringLiteral("Yrs"),
                        ElevationHeader(project),
                        QStringLiteral("Coordinates"),
                        QStringLiteral("Res"),
                        QString(),
                        QString(),
                        QString()};
    grid_->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < kStationColumnCount; ++c) {
        if (c < static_cast<int>(kColumnTwips.size())) {
            grid_->setColumnHidden(c, false);
            // The stated width, widened where this desktop's font needs more room for the heading.
            const int stated = kColumnTwips[static_cast<size_t>(c)] / kTwipsPerPixel;
            const int heading =
                grid_->horizontalHeader()->fontMetrics().horizontalAdvance(headers.at(c)) + kHeaderPaddingPx;
            grid_->setColumnWidth(c, std::max(stated, heading));
        } else {
            grid_->setColumnHidden(c, true);
        }
    }
}

void RainfallStationPage::refresh() {
    Project& project = host().project();
    layoutGrid();
    previousFilter_ = project.StationStateFilter;
    fillRain(project.StationStateFilter);

    states_ = catalogue_.StateList();
    const QSignalBlocker block(filter_);
    filter_->clear();
    filter_->addItems(catalogue_.FilterEntries());
    filter_->setCurrentIndex(filter_->findText(project.StationStateFilter, Qt::MatchExactly));

    if (project.PeakIntensity <= 0) {
        showSelected();
        fillRain(project.StationStateFilter);
        rowUpdate();
    }
}

void RainfallStationPage::fillRain(const QString& filter) {
    Project& project = host().project();
    const QList<StationRecord> listed = catalogue_.Listed(filter);
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(listed.size()));
    for (int r = 0; r < listed.size(); ++r) {
        const QStringList cells = StationGridCells(listed.at(r), project.Units);
        for (int c = 0; c < kStationColumnCount; ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            const bool left = c == kColumnStateName || c == kColumnLocation || c == kColumnCoordinates;
            item->setTextAlignment(Qt::AlignVCenter | (left ? Qt::AlignLeft : Qt::AlignHCenter));
            grid_->setItem(r, c, item);
        }
    }
    // No row looks selected before a station is: the project's own row is marked by Rowupdate.
    grid_->clearSelection();
    grid_->setCurrentItem(nullptr);
    if (filter != previousFilter_) {
        project.StationRow = 1;
        if (grid_->rowCount() > 0) selectRow(0);
    }
}

void RainfallStationPage::rowUpdate() {
    Project& project = host().project();
    if (project.StationRow <= 0) project.StationRow = 1;
    // The row marked is the project's station: row StationRow when it shows that station, else the
    // station's row wherever the list now has it; nothing when the project has no station.
    int row = project.StationRow - 1;
    if (row >= grid_->rowCount() || !rowShowsProjectStation(row))
        row = project.StationId.isEmpty() ? -1 : rowOfStation(project.StationId, project.StationState);
    if (row < 0) {
        grid_->clearSelection();
        grid_->setCurrentItem(nullptr);
        return;
    }
    grid_->setCurrentCell(row, kColumnId);
    grid_->selectRow(row);
    grid_->scrollToItem(grid_->item(row, kColumnId));
}

bool RainfallStationPage::rowShowsProjectStation(int row) const {
    const Project& project = host().project();
    if (project.StationId.isEmpty()) return false;
    const QStringList cells = cellsOfRow(row);
    return cells.at(kColumnId).compare(project.StationId.trimmed(), Qt::CaseInsensitive) == 0 &&
           cells.at(kColumnStateName).compare(project.StationState, Qt::CaseInsensitive) == 0;
}

void RainfallStationPage::chooseFilter(int index) {
    Project& project = host().project();
    const QString chosen = filter_->itemText(index);
    previousFilter_ = project.StationStateFilter;
    project.StationStateFilter = chosen;
    fillRain(chosen);
    previousFilter_ = chosen;
}

QStringList RainfallStationPage::cellsOfRow(int row) const {
    QStringList cells;
    for (int c = 0; c < kStationColumnCount; ++c) {
        const QTableWidgetItem* item = grid_->item(row, c);
        cells << (item ? item->text() : QString());
    }
    return cells;
}

int RainfallStationPage::rowOfStation(const QString& id, const QString& stateName) const {
    // A project file holds the state/province in upper case: names compare without regard to case.
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const QStringList cells = cellsOfRow(r);
        if (cells.at(kColumnId) == id.trimmed() &&
            (stateName.isEmpty() || cells.at(kColumnStateName).compare(stateName, Qt::CaseInsensitive) == 0))
            return r;
    }
    return -1;
}

void RainfallStationPage::selectRow(int row) {
    if (row < 0 || row >= grid_->rowCount()) return;
    Project& project = host().project();
    const StationSelectionOutcome outcome = SelectStation(project, cellsOfRow(row), states_, &catalogue_);
    if (outcome.error) {
        host().messages().show(*outcome.error);
        return;
    }
    if (outcome.resultsCleared) host().clearResults();
    project.StationRow = row + 1;
    showSelected();
    setCommandsEnabled(true);
    emit stationSelected();
}

void RainfallStationPage::showSelected() {
    const Project& project = host().project();
    // A project with a station (selected, or read from a project file) shows it; else the captions.
    if (project.StationId.isEmpty()) {
        selectedLocation_->setText(QStringLiteral("No station selected: click a row of the list."));
        selectedState_->setText(kStateCaption);
    } else {
        selectedLocation_->setText(StationName(project.StationLocation, project.StationState, project.StationId));
        selectedState_->setText(project.StationState + QStringLiteral(", station ") + project.StationId.trimmed());
    }
}

void RainfallStationPage::setCommandsEnabled(bool on) {
    modify_->setEnabled(on);
    delete_->setEnabled(on);
}

bool RainfallStationPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::FocusOut && grid_->currentRow() >= 0)
        host().project().StationRow = grid_->currentRow() + 1;
    return WizardPage::eventFilter(watched, event);
}

void RainfallStationPage::addStation() {
    StationEditorDialog editor(host(), catalogue_, StationEditorDialog::Mode::Add, QString(), host().window());
    if (editor.exec() == QDialog::Accepted) afterEdit();
}

void RainfallStationPage::modifyStation() {
    const int row = grid_->currentRow();
    const QString id = row >= 0 ? cellsOfRow(row).at(kColumnId) : QString();
    // Whether the station being changed is the project's: then the project takes its new fields.
    const bool projectStation = row >= 0 && rowShowsProjectStation(row);
    StationEditorDialog editor(host(), catalogue_, StationEditorDialog::Mode::Edit, id, host().window());
    if (editor.exec() != QDialog::Accepted) return;
    afterEdit();
    if (!projectStation || editor.savedId().isEmpty()) return;
    const int saved = rowOfStation(editor.savedId(), editor.savedStateName());
    if (saved >= 0) selectRow(saved);
}

void RainfallStationPage::deleteStation() {
    if (!deleteDialog_) deleteDialog_ = new StationDeleteDialog(host(), *this, this);
    deleteDialog_->setWindowFlag(Qt::Window);
    deleteDialog_->show();
    deleteDialog_->raise();
    setCommandsEnabled(false);
}

void RainfallStationPage::afterEdit() {
    // The catalogue changed: the state lists and the grid are read again and the row stays selected.
    Project& project = host().project();
    const int row = grid_->currentRow();
    states_ = catalogue_.StateList();
    {
        const QSignalBlocker block(filter_);
        filter_->clear();
        filter_->addItems(catalogue_.FilterEntries());
        filter_->setCurrentIndex(filter_->findText(project.StationStateFilter, Qt::MatchExactly));
    }
    fillRain(project.StationStateFilter);
    if (row >= 0 && row < grid_->rowCount()) {
        grid_->setCurrentCell(row, kColumnId);
        grid_->selectRow(row);
        project.StationRow = row + 1;
    }
    showSelected();
}

void RainfallStationPage::removeRow() {
    const int row = grid_->currentRow();
    if (row >= 0) grid_->removeRow(row);
    ForgetStation(host().project());
    showSelected();
    rowUpdate();
}

} // namespace tarnsize
