#pragma once
// One page of the wizard. The main window shows one page at a time through ShowTab: it asks the
// visible page to finish (its checks) before leaving it, and asks the new page to refresh from the
// project. Each page edits fields of the project at once as the user types; InitForm puts every page in its start-up
// state.
#include "desktop/wizard/WizardHost.h"

#include <QWidget>

class QLineEdit;

namespace tarnsize {

class WizardPage : public QWidget {
    Q_OBJECT
public:
    WizardPage(WizardHost& host, int step, QWidget* parent = nullptr);

    int step() const { return step_; }

    // InitForm: the start-up state of the page's controls for the current distributor and edition.
    // `startingUp` is true only at program start (some settings are made only then).
    virtual void initForm(bool startingUp);
    // RefreshTab: redraws the page from the project record.
    virtual void refresh();
    // FinishStep: the checks of leaving the page; false keeps the user on it (after a message).
    virtual bool finish();
    // Whether the page holds edits that reach the project only when it is left (finish()).
    virtual bool holdsPendingEdits() const;

protected:
    WizardHost& host() const { return host_; }
    // Puts the focus in `box` with its text selected (a check that failed points at its box).
    static void focusAndSelect(QLineEdit* box);

private:
    WizardHost& host_;
    int step_;
};

} // namespace tarnsize
