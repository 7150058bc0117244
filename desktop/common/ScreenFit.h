#pragma once
// Windows that open within the screen they are on, however small it is.
#include <QFrame>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QSize>
#include <QWidget>

namespace tarnsize {

// Room the window manager's frame and a desktop panel take from the screen around a window (px).
inline constexpr int kScreenFrameAllowancePx = 48;

// `size`, made no larger than the free area of `screen` less the frame's room.
inline QSize FitOnScreen(const QSize& size, const QScreen& screen) {
    const QSize room = screen.availableGeometry().size() - QSize(kScreenFrameAllowancePx, kScreenFrameAllowancePx);
    return size.boundedTo(room);
}

// A scroll area around `body` (a window's contents laid out on a widget of their own), so that the
// window can be smaller than its contents: what does not fit scrolls.
inline QScrollArea* ScrollingBody(QWidget* body) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrollingBody"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    return scroll;
}

// Sizes `window`, whose body scrolls in `scroll`, to show the whole body (or `designed`, where that
// is larger) where the screen it opens on (its parent's) has room, and to that screen's free area
// where it has not.
inline void FitScrollingWindowOnScreen(QWidget& window, const QScrollArea& scroll, const QSize& designed = QSize()) {
    // The scroll area's own size hint is capped; the window would show the whole body at this size.
    const QSize whole = window.sizeHint() - scroll.sizeHint() + scroll.widget()->sizeHint() +
                        QSize(2 * scroll.frameWidth(), 2 * scroll.frameWidth());
    const QWidget* parent = window.parentWidget();
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize wanted = whole.expandedTo(designed);
    window.resize(screen != nullptr ? FitOnScreen(wanted, *screen) : wanted);
}

} // namespace tarnsize
