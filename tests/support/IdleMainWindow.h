#pragma once
// A main window that is never connected and does nothing: the windows' tests derive from it
// and override only what their window uses.
#include "core/MainWindowAccess.h"

namespace testsupport {

class IdleMainWindow : public core::MainWindowAccess {
public:
    bool Connected() const override { return false; }
    std::uint64_t LastWriteRequest() const override { return 0; }
    bool WriteRequestFinished(std::uint64_t) const override { return true; }
    void SendStr(const QString&) override {}
    void SendHexStr(const QString&) override {}
    std::uint64_t RefusedSendCount() const override { return 0; }
    QString LogConnectionName() const override { return {}; }
    int TXEncoding() const override { return 0; }
    int RXEncoding() const override { return 0; }
    void SetTXEncoding(int) override {}
    void SetRXEncoding(int) override {}
    void ShowAboutWindow() override {}
};

} // namespace testsupport
