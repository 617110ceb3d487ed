#pragma once
// Tool windows open centred on the screen the first time; later they stay where the user
// left them.
#include <QWidget>

namespace tools {

void CentreOnFirstShow(QWidget& window, bool& centred);

} // namespace tools
