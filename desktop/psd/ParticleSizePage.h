#pragma once
// Step 5: the distribution list, the distribution grid and "Graph PSDs". The list offers the built-in
// distributions of the project's region and distributor; choosing one loads its rows into the
// project (which clears the last results) and the read-only grid shows the rows loaded.
#include "desktop/graphs/PsdPicturesWindow.h"
#include "desktop/wizard/WizardPage.h"

#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tarnsize {

class ParticleSizePage final : public WizardPage {
    Q_OBJECT
public:
    explicit ParticleSizePage(WizardHost& host, QWidget* parent = nullptr);

    void initForm(bool startingUp) override;
    void refresh() override;

    // The controls, for tests.
    QListWidget* list() const { return list_; }
    QTableWidget* grid() const { return grid_; }
    QPushButton* graphButton() const { return graph_; }
    PsdPicturesWindow* picturesWindow() const { return pictures_; }

    // Twips of the stated layout at 15 twips per pixel.
    static constexpr int kSizeColumnWidthPx = 1200 / 15;
    static constexpr int kPercentColumnWidthPx = 700 / 15;
    static constexpr int kGravityColumnWidthPx = 1300 / 15;

private:
    // FillPsdList's view: the entries of the project's list, the one of `PsdIndex` selected (none
    // when the list does not offer it).
    void showList();
    // PSDUpdate: the grid from the project's PSD rows.
    void showRows();
    void choose(int row);
    void showPictures();

    QLabel* advice_ = nullptr;
    QLabel* oilNote_ = nullptr;
    QListWidget* list_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* graph_ = nullptr;
    QPushButton* custom_ = nullptr;
    QPointer<PsdPicturesWindow> pictures_;
    bool showing_ = false;
};

} // namespace tarnsize
