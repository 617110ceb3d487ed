#pragma once
// A stand-in for the main window in tests of the other windows: it sends through a real
// TComm on a pseudo-terminal, the way the main window does (text as one request, canonical
// hexadecimal text one request per byte, each command queued whole or refused), and records
// each echo.
#include "comm/SerialComm.h"
#include "core/MainWindowAccess.h"
#include <QStringList>

namespace testsupport {

class PortMainWindow final : public core::MainWindowAccess {
public:
    PortMainWindow();
    ~PortMainWindow() override;

    void open(const QString& devicePath); // throws comm::ECommsError
    void close();
    comm::TComm& port() { return m_comm; }

    bool Connected() const override;
    std::uint64_t LastWriteRequest() const override { return m_comm.LastQueuedRequest(); }
    bool WriteRequestFinished(std::uint64_t request) const override {
        return m_comm.RequestFinished(request);
    }
    void SendStr(const QString& text) override;
    void SendHexStr(const QString& canonicalHex) override;
    std::uint64_t RefusedSendCount() const override { return refused; }
    QString LogConnectionName() const override { return m_logConnection; }
    int TXEncoding() const override { return m_tx; }
    int RXEncoding() const override { return m_rx; }
    void SetTXEncoding(int encoding) override { m_tx = encoding; }
    void SetRXEncoding(int encoding) override { m_rx = encoding; }
    void ShowAboutWindow() override { ++aboutShown; }

    void setLogConnectionName(const QString& name) { m_logConnection = name; }

    QStringList sentText; // every SendStr argument the port took
    QStringList sentHex;  // every SendHexStr argument the port took
    int aboutShown = 0;
    std::uint64_t refused = 0; // commands the port did not take

private:
    comm::TComm m_comm;
    QString m_logConnection;
    int m_tx = 0;
    int m_rx = 0;
};

} // namespace testsupport
