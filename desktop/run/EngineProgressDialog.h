#pragma once
// The engine's progress window in the desktop program: a modeless progress dialog. A run's window has
// no Cancel button (a run takes a second); a design table's (setCancellable) has one, and its close
// button and Escape cancel too. While either is open the other windows take no input, but closing the
// main window (its close button, the window manager) comes through, so that it can ask to stop. The engine's error
// dialogs are not shown by it: the run returns the engine's error, which the window that started the run shows once.
#include "core/run/EngineHost.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>

class QLabel;
class QObject;
class QProgressBar;
class QPushButton;
class QDialog;
class QWidget;

namespace tarnsize {

class EngineProgressDialog final : public EngineHost {
public:
    explicit EngineProgressDialog(QWidget* parent);
    ~EngineProgressDialog() override;

    void progressOpen(const QString& windowTitle, const QString& titleText, const QString& leftLabel,
                      const QString& rightLabel, int rangeMin, int rangeMax) override;
    void progressUpdate(const QString& titleText, const QString& caption, const QString& valueText,
                        int position) override;
    void progressClose() override;
    void errorDialog(const QString& title, const QString& text, const QString& button) override;
    // True once Cancel (or the window's close button, or Escape) asked the engine to stop; the window
    // is kept responsive meanwhile. Cleared when the window closes.
    bool cancelRequested() override;

    // Whether the windows opened from now on offer Cancel (a design table) or not (a run).
    void setCancellable(bool cancellable) { cancellable_ = cancellable; }
    // Asks the engine to stop, as Cancel does; nothing while no engine call is under way.
    void requestCancel();

    // An engine call (a run or a design table) under way, held by the window that starts it for the
    // length of the call. The engine's thread pumps events meanwhile, so closing the program can come
    // in the middle: it asks, stops the engine and closes once the call has returned.
    class Call {
    public:
        explicit Call(EngineProgressDialog& progress) : progress_(progress) { ++progress_.calls_; }
        ~Call() { progress_.endCall(); }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        EngineProgressDialog& progress_;
    };
    bool inCall() const { return calls_ > 0; }
    // Whether the call under way is a design table (its window offers Cancel) rather than a run.
    bool cancellable() const { return cancellable_; }
    // Runs `then` from the event loop once the engine call under way has returned (and the window
    // that started it has finished with its outcome); at once when none is under way.
    void afterCall(std::function<void()> then);

    // The window paints at most this often while the engine runs (ms). A design table sends thousands
    // of updates; each paint costs the engine's thread about 10 ms here (a 31-year table took 9.2 to
    // 10.2 s when every update painted, 8.6 s at 10 paints a second, 7.5 s at 4, 7.2 s at none).
    static constexpr int kPaintIntervalMs = 250;

private:
    void pump();
    void endCall();

    QWidget* parent_;
    std::unique_ptr<QDialog> dialog_;
    std::unique_ptr<QObject> inputFilter_; // keeps the other windows' input away while the window is open
    QLabel* title_ = nullptr;
    QLabel* left_ = nullptr;
    QLabel* right_ = nullptr;
    QLabel* caption_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QElapsedTimer sincePaint_;
    bool cancellable_ = false;
    bool cancel_ = false;
    int calls_ = 0;
    std::function<void()> afterCall_;
};

} // namespace tarnsize
