#include "app/StartSession.h"

#include "app/CommandLine.h"
#include "app/Main.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QTimer>

namespace app {

void TForm1::ChoosePort(const QString& portName, const QString& baudRate) {
    if (!portName.isEmpty())
        m_portName->setEditText(portName);
    if (!baudRate.isEmpty())
        m_baudRate->setEditText(baudRate);
}

void StartSession(TForm1& window, const CommandLine& line) {
    window.ChoosePort(line.port, line.baudRate);
    if (!line.open)
        return;
    // A port that cannot be opened says why in the same message box as the button does.
    QTimer::singleShot(0, &window, [&window] {
        if (!window.RunningShown())
            ui::Guarded([&] { window.BitBtn1Click(); });
    });
}

} // namespace app
