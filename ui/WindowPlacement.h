#pragma once
// Where windows appear: centred on a screen's available area (without the panels).
class QScreen;
class QWidget;

namespace ui {

// Moves the window so that its frame is centred on the screen: the given one, otherwise the
// window's own, otherwise the primary screen. Without any screen nothing moves.
void centreOnScreen(QWidget& window, const QScreen* screen = nullptr);

// Tool windows open centred the first time they are shown; later they stay where the user
// left them. Call from showEvent; centred remembers the first time.
void centreOnFirstShow(QWidget& window, bool& centred);

} // namespace ui
