#include "tests/support/PortMainWindow.h"

#include "crc/HexText.h"
#include "crc/TextCodec.h"

namespace testsupport {

PortMainWindow::PortMainWindow() = default;

PortMainWindow::~PortMainWindow() { m_comm.StopComm(); }

void PortMainWindow::open(const QString& devicePath) {
    m_comm.SetCommName(devicePath);
    m_comm.StartComm();
}

void PortMainWindow::close() { m_comm.StopComm(); }

bool PortMainWindow::Connected() const { return m_comm.Connected(); }

void PortMainWindow::SendStr(const QString& text) {
    sentText.append(text);
    const QByteArray bytes = crc::EncodeText(text, m_tx);
    if (!bytes.isEmpty())
        m_comm.WriteCommAnsiCharData(bytes.constData(), static_cast<std::uint16_t>(bytes.size()));
}

void PortMainWindow::SendHexStr(const QString& canonicalHex) {
    sentHex.append(canonicalHex);
    const QByteArray bytes = crc::HexStrToByteStr(canonicalHex);
    for (char byte : bytes)
        m_comm.WriteCommAnsiCharData(&byte, 1);
}

} // namespace testsupport
