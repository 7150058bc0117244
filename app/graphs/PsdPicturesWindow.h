#pragma once
// The "Particle size distributions" window: the two pictures of the distributions, Print... and Close.
#include <QDialog>

namespace tarnsize {

class WizardHost;

class PsdPicturesWindow final : public QDialog {
    Q_OBJECT
public:
    explicit PsdPicturesWindow(WizardHost& host, QWidget* parent = nullptr);

private:
    WizardHost& host_;
};

}  // namespace tarnsize
