#pragma once
// Windows that open within the screen they are on, however small it is.
#include <QRect>
#include <QScreen>
#include <QSize>

namespace tarnsize {

// Room the window manager's frame and a desktop panel take from the screen around a window (px).
inline constexpr int kScreenFrameAllowancePx = 48;

// `size`, made no larger than the free area of `screen` less the frame's room.
inline QSize FitOnScreen(const QSize& size, const QScreen& screen) {
    const QSize room = screen.availableGeometry().size() - QSize(kScreenFrameAllowancePx, kScreenFrameAllowancePx);
    return size.boundedTo(room);
}

} // namespace tarnsize
