#pragma once
// Step 2: area, imperviousness and the site parameters. The area and imperviousness boxes write the
// project at once (width and impervious area follow, an imperviousness above 100 shows "100"); the
// site parameter boxes store their number when it is numeric. Every edit clears the last results.
// Leaving the page checks that a non-empty area or imperviousness box holds a number.
#include "desktop/wizard/WizardPage.h"

#include <QString>

#include <functional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnsize {

struct UnitLabels;
struct ValueBound;

class SiteDetailsPage final : public WizardPage {
    Q_OBJECT
public:
    explicit SiteDetailsPage(WizardHost& host, QWidget* parent = nullptr);

    void initForm(bool startingUp) override;
    void refresh() override;
    bool finish() override;

    // The boxes and captions, for tests (`objectName` of a site parameter box: "width", "slope", ...).
    QLineEdit* areaBox() const { return area_; }
    QLineEdit* imperviousnessBox() const { return imperviousness_; }
    QLabel* areaCaption() const { return areaCaption_; }
    QLineEdit* parameterBox(const QString& objectName) const;
    QLabel* parameterCaption(const QString& objectName) const;

private:
    // A site parameter box: its caption (without unit), its unit label and how it shows and stores.
    struct Parameter {
        QLineEdit* box = nullptr;
        QLabel* caption = nullptr;
        QString text;
        std::function<QString(const UnitLabels&)> unit;
        std::function<QString()> show;
        std::function<void(float)> store;
        const ValueBound* bound = nullptr; // its physical bound
    };

    void addParameter(const QString& objectName, const QString& caption, std::function<QString(const UnitLabels&)> unit,
                      std::function<QString()> show, std::function<void(float)> store);
    void showAreaAndImperviousness();
    void showBrandTexts();
    void editArea(const QString& text);
    void editImperviousness(const QString& text);

    QLabel* instruction_ = nullptr;
    QGroupBox* catchment_ = nullptr;
    QLabel* areaCaption_ = nullptr;
    QLineEdit* area_ = nullptr;
    QLabel* imperviousnessCaption_ = nullptr;
    QLineEdit* imperviousness_ = nullptr;
    QLabel* maxFlowCaption_ = nullptr;
    QLineEdit* maxFlow_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* reset_ = nullptr;
    std::vector<Parameter> parameters_;
};

} // namespace tarnsize
