#pragma once
// The "Dimensions" window: the dimensions of the models per edition and units, their drawings, Print.
#include <QDialog>

namespace tarnsize {

class WizardHost;

class DimensionsWindow final : public QDialog {
    Q_OBJECT
public:
    explicit DimensionsWindow(WizardHost& host, QWidget* parent = nullptr);

private:
    WizardHost& host_;
};

}  // namespace tarnsize
