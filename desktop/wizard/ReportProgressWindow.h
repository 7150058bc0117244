#pragma once
// The report progress window (ShowProgress, StepProgress, HideProgress): a small window without
// caption buttons showing a text (initially "Busy...") and a bar from 0 to 100, horizontally centred
// on the screen with its top at one third of the free screen height. While it shows, the pointer is
// the hourglass; closing it restores the normal pointer.
#include "core/common/ProgressSink.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace tarnsize {

class ReportProgressWindow final : public QWidget, public ProgressSink {
    Q_OBJECT
public:
    explicit ReportProgressWindow(QWidget* parent = nullptr);
    ~ReportProgressWindow() override;

    // Sets the text, puts the bar at 0, shows and repaints the window.
    void showProgress(const QString& text) override;
    // p = integer part of fraction x 100: the bar moves to p when p is below 99 and above its
    // current value; p of 99 or more closes the window.
    void stepProgress(double fraction) override;
    void hideProgress() override;

    QString text() const;
    int value() const;

private:
    void placeOnScreen();

    QLabel* text_ = nullptr;
    QProgressBar* bar_ = nullptr;
    bool waitCursor_ = false;
};

} // namespace tarnsize
