#pragma once
// The About box: AppTitle, the version line, the description and the contact block.
#include <QDialog>

namespace tarnsize {

class WizardHost;

class AboutDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(WizardHost& host, QWidget* parent = nullptr);

private:
    WizardHost& host_;
};

}  // namespace tarnsize
