#include "desktop/psd/ParticleSizePage.h"

#include "desktop/graphs/PsdPicturesWindow.h"
#include "core/project/NumberFormat.h"
#include "core/project/Project.h"
#include "core/psd/PsdLibrary.h"
#include "desktop/wizard/GridColumns.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnsize {
namespace {

constexpr int kCodeRole = Qt::UserRole; // list item data: the distribution's code

} // namespace

ParticleSizePage::ParticleSizePage(WizardHost& host, QWidget* parent) : WizardPage(host, kParticleSizeStep, parent) {
    advice_ = new QLabel;
    advice_->setObjectName(QStringLiteral("psdAdvice"));
    advice_->setWordWrap(true);
    oilNote_ = new QLabel;
    oilNote_->setObjectName(QStringLiteral("psdOilNote"));
    oilNote_->setWordWrap(true);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("psdList"));
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_) choose(row);
    });

    grid_ = new QTableWidget(0, 3);
    grid_->setObjectName(QStringLiteral("psdGrid"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Particle (um)"), QStringLiteral("(%)"), QStringLiteral("Specific Gravity")});
    FitGridColumn(grid_, 0, kSizeColumnWidthPx);
    FitGridColumn(grid_, 1, kPercentColumnWidthPx);
    FitGridColumn(grid_, 2, kGravityColumnWidthPx);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setFixedWidth(GridWidth(grid_, grid_->verticalScrollBar()->sizeHint().width()));

    graph_ = new QPushButton(QStringLiteral("Graph PSDs"));
    graph_->setObjectName(QStringLiteral("graphPsds"));
    connect(graph_, &QPushButton::clicked, this, &ParticleSizePage::showPictures);
    custom_ = new QPushButton(QStringLiteral("Define custom PSD..."));
    custom_->setObjectName(QStringLiteral("customPsd"));
    custom_->setEnabled(false);

    auto* listBox = new QGroupBox(QStringLiteral("Particle size distribution"));
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(graph_);
    buttons->addWidget(custom_);
    buttons->addStretch(1);
    listLayout->addLayout(buttons);

    auto* gridBox = new QGroupBox(QStringLiteral("Distribution"));
    auto* gridLayout = new QVBoxLayout(gridBox);
    gridLayout->addWidget(grid_, 1);

    auto* row = new QHBoxLayout;
    row->addWidget(listBox, 1);
    row->addWidget(gridBox);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(advice_);
    layout->addWidget(oilNote_);
    layout->addLayout(row, 1);
}

void ParticleSizePage::initForm(bool startingUp) {
    const Project& p = host().project();
    advice_->setText(
        QStringLiteral("Tarnvale for ") + p.BrandName +
        QStringLiteral("\u00AE recommends defining total suspended solids (TSS) removal using the Fine Distribution "
                       "(organics, silts and sands) option.  It is critical to define TSS with a particle size "
                       "distribution to achieve water quality objectives."));
    oilNote_->setText(
        p.BrandName +
        QStringLiteral(
            "\u00AE is the only oil and sediment separator designed to remove particles down to 10 microns."));
    if (startingUp && p.Distributor == QStringLiteral("Dostra")) oilNote_->hide();
    custom_->hide();
    refresh();
}

void ParticleSizePage::refresh() {
    showList();
    showRows();
}

void ParticleSizePage::showList() {
    const Project& p = host().project();
    showing_ = true;
    list_->clear();
    int selected = -1;
    for (const PsdListItem& entry : PsdLibrary::listFor(p.Region, p.Distributor)) {
        auto* item = new QListWidgetItem(entry.text, list_);
        item->setData(kCodeRole, entry.code);
        if (entry.code == p.PsdIndex) selected = list_->count() - 1;
    }
    list_->setCurrentRow(selected);
    showing_ = false;
}

void ParticleSizePage::showRows() {
    const Project& p = host().project();
    const int count = std::clamp(p.PsdCount, 0, int{kMaxParticleRows});
    grid_->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const auto at = static_cast<size_t>(row);
        const float values[3] = {p.ParticleSize[at], p.ParticlePercent[at], p.SpecificGravity[at]};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(ShortestText(values[column]));
            item->setTextAlignment(Qt::AlignCenter);
            grid_->setItem(row, column, item);
        }
    }
}

void ParticleSizePage::choose(int row) {
    QListWidgetItem* item = list_->item(row);
    if (!item) return;
    Project& p = host().project();
    const int code = item->data(kCodeRole).toInt();
    const Project before = p;
    p.PsdIndex = static_cast<int16_t>(code);
    LoadPsd(p, code);
    showRows();
    if (!(p == before)) host().clearResults();
}

void ParticleSizePage::showPictures() {
    if (!pictures_) {
        pictures_ = new PsdPicturesWindow(host(), this);
        pictures_->setAttribute(Qt::WA_DeleteOnClose);
    }
    pictures_->show();
    pictures_->raise();
    pictures_->activateWindow();
}

} // namespace tarnsize
