/*
 * Computes a centred top-left for a frame within a screen's available area, clamped so an
 * oversized frame starts at the area's edge, and moves windows there, on first show only once per
 * flag.
 */
#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {

QPoint centredFramePosition(const QRect& frame, const QRect& available) {
    QRect centred = frame;
    centred.moveCenter(available.center());
    // A 1200-wide frame on an area spanning x 0 to 999 centres at left -100, which is clamped to
    // 0.
    return {std::max(centred.left(), available.left()), std::max(centred.top(), available.top())};
}

void centreOnScreen(QWidget& window, const QScreen* screen) {
    if (screen == nullptr)
        screen = window.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    window.move(centredFramePosition(window.frameGeometry(), screen->availableGeometry()));
}

void centreOnFirstShow(QWidget& window, bool& centred) {
    if (centred)
        return;
    centred = true;
    centreOnScreen(window);
}

} // namespace ui
