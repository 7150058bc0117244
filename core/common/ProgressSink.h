#pragma once
// The report progress window (ShowProgress, StepProgress, HideProgress) as the logic sees it: report
// and document builders report their progress here; the desktop program shows a window, the
// command line and the tests record or ignore it.
#include <QString>

namespace tarnsize {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // Sets the text, puts the bar at 0 and shows the window.
    virtual void showProgress(const QString& text) = 0;
    // p = integer part of fraction x 100: the bar moves to p when p is below 99 and above the
    // current value; p of 99 or more closes the window.
    virtual void stepProgress(double fraction) = 0;
    virtual void hideProgress() = 0;
};

// Shows nothing (the command line, tests that do not look at progress).
class SilentProgressSink final : public ProgressSink {
public:
    void showProgress(const QString&) override {}
    void stepProgress(double) override {}
    void hideProgress() override {}
};

} // namespace tarnsize
