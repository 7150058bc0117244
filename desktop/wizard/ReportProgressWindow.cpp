#include "desktop/wizard/ReportProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace tarnsize {

namespace {

const QString kInitialText = QStringLiteral("Busy...");
constexpr int kBarMaximum = 100;
constexpr int kClosingPercent = 99; // a step at or above this percentage closes the window
constexpr int kProgressWindowWidthPx = 360;

} // namespace

ReportProgressWindow::ReportProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("reportProgress"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(kInitialText);
    text_->setWordWrap(true);
    bar_ = new QProgressBar;
    bar_->setRange(0, kBarMaximum);
    bar_->setValue(0);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    setFixedWidth(kProgressWindowWidthPx);
}

ReportProgressWindow::~ReportProgressWindow() {
    if (waitCursor_) QApplication::restoreOverrideCursor();
}

QString ReportProgressWindow::text() const { return text_->text(); }

int ReportProgressWindow::value() const { return bar_->value(); }

void ReportProgressWindow::showProgress(const QString& text) {
    text_->setText(text);
    bar_->setValue(0);
    if (parentWidget()) setWindowTitle(parentWidget()->window()->windowTitle());
    adjustSize();
    placeOnScreen();
    if (!waitCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    }
    show();
    raise();
    repaint();
}

void ReportProgressWindow::stepProgress(double fraction) {
    if (!std::isfinite(fraction)) return;
    const int percent = static_cast<int>(std::floor(fraction * kBarMaximum));
    if (percent >= kClosingPercent) {
        hideProgress();
        return;
    }
    if (percent > bar_->value()) {
        bar_->setValue(percent);
        if (isVisible()) repaint();
    }
}

void ReportProgressWindow::hideProgress() {
    hide();
    if (waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
}

void ReportProgressWindow::placeOnScreen() {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    const QSize size = sizeHint().expandedTo(minimumSize());
    const int left = free.left() + (free.width() - size.width()) / 2;
    const int top = free.top() + (free.height() - size.height()) / 3;
    move(left, top);
}

} // namespace tarnsize
