#pragma once
// The About box (modal): caption "About " + brand; the title AppTitle; the version line
// "Version 1.0 (Build major.minor.revision)" from the program's version; a description naming the
// brand, a notice line and a disclaimer; the contact block of the current distributor; OK closes it.
#include <QDialog>

class QLabel;

namespace tarnsize {

class WizardHost;

class AboutDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(WizardHost& host, QWidget* parent = nullptr);

    // "Version 1.0 (Build " + versionText + ")".
    static QString VersionLine(const QString& versionText);

private:
    WizardHost& host_;
};

} // namespace tarnsize
