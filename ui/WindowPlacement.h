#pragma once
// Where windows appear: centred on a screen's available area (without the panels).
#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

namespace ui {

// Where a frame's top-left goes to be centred on the available area. A frame larger than the
// area starts at the area's top or left edge instead, so its title bar and menu stay reachable.
QPoint centredFramePosition(const QRect& frame, const QRect& available);

// Moves the window so that its frame is centred on the screen (as centredFramePosition places
// it): the given one, otherwise the window's own, otherwise the primary screen. Without any
// screen nothing moves.
void centreOnScreen(QWidget& window, const QScreen* screen = nullptr);

// Tool windows open centred the first time they are shown; later they stay where the user
// left them. Call from showEvent; centred remembers the first time.
void centreOnFirstShow(QWidget& window, bool& centred);

} // namespace ui
