#include "desktop/run/EngineProgressDialog.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <utility>

namespace tarnsize {

namespace {

// The progress window: its close button and Escape (reject) ask to cancel instead of closing it; the
// engine closes it when its call ends.
class EngineProgressWindow final : public QDialog {
public:
    EngineProgressWindow(QWidget* parent, std::function<void()> onCancel)
        : QDialog(parent), onCancel_(std::move(onCancel)) {}
    void reject() override {
        if (onCancel_) onCancel_();
    }

private:
    std::function<void()> onCancel_;
};

// While the engine's window is open the program pumps every event, so that Cancel can be clicked and
// the window manager's close (itself input) reaches the main window, which asks whether to stop: the
// input meant for any other window is dropped (the program is busy), and so are the shortcuts of
// the main window's commands; a modal question keeps its input.
class OtherWindowsInputFilter final : public QObject {
public:
    explicit OtherWindowsInputFilter(const QWidget* window) : window_(window) {}
    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Shortcut:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu: {
            // A question asked meanwhile (closing the program asks whether to stop) takes its answer.
            const auto* widget = qobject_cast<const QWidget*>(receiver);
            return widget != nullptr && widget->window() != window_ &&
                   widget->window() != QApplication::activeModalWidget();
        }
        default:
            return false;
        }
    }

private:
    const QWidget* window_;
};

} // namespace

EngineProgressDialog::EngineProgressDialog(QWidget* parent) : parent_(parent) {}

EngineProgressDialog::~EngineProgressDialog() = default;

void EngineProgressDialog::progressOpen(const QString& windowTitle, const QString& titleText, const QString& leftLabel,
                                        const QString& rightLabel, int rangeMin, int rangeMax) {
    progressClose();
    // A run's window has no Cancel: its close button and Escape do nothing.
    dialog_ = std::make_unique<EngineProgressWindow>(parent_, [this] {
        if (cancelButton_) requestCancel();
    });
    dialog_->setWindowTitle(windowTitle);
    dialog_->setModal(false);
    dialog_->setWindowFlag(Qt::WindowCloseButtonHint, cancellable_);
    auto* layout = new QGridLayout(dialog_.get());
    title_ = new QLabel(titleText);
    title_->setAlignment(Qt::AlignCenter);
    bar_ = new QProgressBar;
    bar_->setRange(rangeMin, rangeMax);
    bar_->setValue(rangeMin);
    left_ = new QLabel(leftLabel);
    right_ = new QLabel(rightLabel);
    right_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption_ = new QLabel;
    caption_->setAlignment(Qt::AlignCenter);
    layout->addWidget(title_, 0, 0, 1, 2);
    layout->addWidget(bar_, 1, 0, 1, 2);
    layout->addWidget(left_, 2, 0);
    layout->addWidget(right_, 2, 1);
    layout->addWidget(caption_, 3, 0, 1, 2);
    if (cancellable_) {
        cancelButton_ = new QPushButton(QStringLiteral("Cancel"));
        cancelButton_->setObjectName(QStringLiteral("cmdCancel"));
        cancelButton_->setAutoDefault(false);
        QObject::connect(cancelButton_, &QPushButton::clicked, dialog_.get(), [this] { requestCancel(); });
        layout->addWidget(cancelButton_, 4, 0, 1, 2, Qt::AlignCenter);
    }
    inputFilter_ = std::make_unique<OtherWindowsInputFilter>(dialog_.get());
    qApp->installEventFilter(inputFilter_.get());
    dialog_->setMinimumWidth(420);
    dialog_->show();
    pump();
}

void EngineProgressDialog::progressUpdate(const QString& titleText, const QString& caption, const QString& valueText,
                                          int position) {
    if (!dialog_) return;
    title_->setText(titleText);
    caption_->setText(caption + valueText);
    bar_->setValue(position);
    if (sincePaint_.isValid() && sincePaint_.elapsed() < kPaintIntervalMs) return;
    pump();
}

void EngineProgressDialog::progressClose() {
    inputFilter_.reset(); // removes itself from the application
    dialog_.reset();
    title_ = left_ = right_ = caption_ = nullptr;
    bar_ = nullptr;
    cancelButton_ = nullptr;
    if (calls_ == 0) cancel_ = false; // a stop asked for stays for the rest of the call
}

bool EngineProgressDialog::cancelRequested() {
    // Asked all through the call: the window stays responsive between the engine's updates.
    if (dialog_ && !cancel_ && sincePaint_.isValid() && sincePaint_.elapsed() >= kPaintIntervalMs) pump();
    return cancel_;
}

void EngineProgressDialog::requestCancel() {
    if ((!dialog_ && calls_ == 0) || cancel_) return;
    cancel_ = true;
    if (cancelButton_) {
        cancelButton_->setEnabled(false);
        cancelButton_->setText(QStringLiteral("Cancelling..."));
    }
}

void EngineProgressDialog::afterCall(std::function<void()> then) {
    if (calls_ == 0) {
        then();
        return;
    }
    afterCall_ = std::move(then);
}

void EngineProgressDialog::endCall() {
    if (--calls_ > 0) return;
    cancel_ = false;
    if (!afterCall_) return;
    // Queued: the window that started the call finishes with its outcome first.
    auto then = std::exchange(afterCall_, {});
    if (parent_) {
        QTimer::singleShot(0, parent_, std::move(then));
    } else {
        QTimer::singleShot(0, std::move(then));
    }
}

// The engine's error is not shown here: the run returns it (ErrorRecordingHost) and the window that
// started the run shows it, once.
void EngineProgressDialog::errorDialog(const QString&, const QString&, const QString&) {}

// The engine runs in this thread: let the window paint and take its clicks (the filter keeps the
// other windows' input away).
void EngineProgressDialog::pump() {
    QApplication::processEvents(QEventLoop::AllEvents);
    sincePaint_.restart();
}

} // namespace tarnsize
