/*
 * Centres a window's frame on its screen's available area only once; the caller's flag is set
 * before moving, so later shows leave the window where it is.
 */
#include "tools/WindowPlacement.h"

#include <QScreen>

namespace tools {

void CentreOnFirstShow(QWidget& window, bool& centred) {
    if (centred)
        return;
    centred = true;
    if (const QScreen* display = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(display->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

} // namespace tools
