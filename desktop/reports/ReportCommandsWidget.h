#pragma once
// The report commands of step 9: "Brief Report", "Detailed Report" (a second "Detailed Report" stands
// in for the first in the "Dostra" edition) and "Old Report". Each builds its document from the
// installation's template and the last run, saves it as PDF in the user data folder and opens it with
// the desktop's application; "Old Report" opens a copy of the raw report file.
#include <QWidget>

class QPushButton;

namespace tarnsize {

class WizardHost;

class ReportCommandsWidget final : public QWidget {
    Q_OBJECT
public:
    explicit ReportCommandsWidget(WizardHost& host, QWidget* parent = nullptr);

    // The start-up state of the commands for the current distributor (see WizardPage::initForm).
    void initForm(bool startingUp);
    // Redraws the commands from the project (enabled states after a run).
    void refresh();

    // The commands' handlers (also the toolbar's "Print", which makes the brief report). Each returns
    // the document opened, or an empty text when none was made.
    QString briefReport();
    QString detailedReport();
    QString oldReport();

    // cmdReport(0) to cmdReport(3).
    QPushButton* button(int index) const;

private:
    QString buildReport(bool detailed);

    WizardHost& host_;
    QPushButton* brief_;
    QPushButton* detailed_;
    QPushButton* old_;
    QPushButton* detailedSecond_;
};

} // namespace tarnsize
