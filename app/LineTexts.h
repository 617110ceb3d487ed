#pragma once
// What the main window tells in its system pane about the line: the settings the driver did
// not take, and the line errors it counted.
#include "comm/CommTypes.h"
#include "comm/LineEvents.h"
#include "comm/LineReadBack.h"

#include <QString>
#include <vector>

namespace comm {
class TComm;
}

namespace app {

// "串口驱动未接受：波特率 0（实际为 115200）；校验位 Odd（实际为 None）", in the order of
// `notTaken`; empty when it is empty.
QString SettingsNotTakenText(const std::vector<comm::LineField>& notTaken, const comm::LineSettings& wanted,
                             const comm::HeldLineSettings& held);

// The same for what the open port's driver did not take when its settings were applied;
// empty when it took them all or cannot tell.
QString SettingsNotTakenText(const comm::TComm& port);

// "接收错误：溢出 3 次，帧错误 1 次", each kind that counted at least once; empty when none did.
QString LineErrorText(const comm::LineErrorCounters& counts);

} // namespace app
