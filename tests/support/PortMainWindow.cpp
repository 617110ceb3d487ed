/*
 * Drives a real TComm for window tests. open() sets the device name and starts it; close() and the
 * destructor stop it. Each accepted send is appended to sentText or sentHex, and each refused one
 * is counted in refused.
 */
#include "tests/support/PortMainWindow.h"

#include "crc/HexText.h"
#include "crc/TextCodec.h"

namespace testsupport {

PortMainWindow::PortMainWindow() = default;

PortMainWindow::~PortMainWindow() {
    m_comm.StopComm();
}

void PortMainWindow::open(const QString& devicePath) {
    m_comm.SetCommName(devicePath);
    m_comm.StartComm();
}

void PortMainWindow::close() {
    m_comm.StopComm();
}

bool PortMainWindow::Connected() const {
    return m_comm.Connected();
}

void PortMainWindow::SendStr(const QString& text) {
    const crc::EncodedText encoded = crc::EncodeText(text, m_tx);
    const QByteArray& bytes = encoded.bytes;
    // Empty encoded text counts as sent without a write. A refused encoding, or any queue status
    // other than Queued, counts as refused and is not recorded.
    if (encoded.refused ||
        (!bytes.isEmpty() && m_comm.WriteCommRequests({bytes}) != comm::WriteQueueStatus::Queued)) {
        ++refused;
        return;
    }
    sentText.append(text);
}

void PortMainWindow::SendHexStr(const QString& canonicalHex) {
    QList<QByteArray> requests;
    // Each decoded byte becomes its own request, but the list goes to WriteCommRequests in one
    // call, so the whole command is queued or refused together.
    for (char byte : crc::HexStrToByteStr(canonicalHex))
        requests.append(QByteArray(1, byte));
    if (!requests.isEmpty() && m_comm.WriteCommRequests(requests) != comm::WriteQueueStatus::Queued) {
        ++refused;
        return;
    }
    sentHex.append(canonicalHex);
}

} // namespace testsupport
