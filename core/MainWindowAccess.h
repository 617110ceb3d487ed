#pragma once
// What the other windows may ask of the main window. The main window implements it, so no
// window depends on the application target.
#include <QString>

namespace core {

class MainWindowAccess {
public:
    virtual ~MainWindowAccess() = default;

    // True while the main window's port is open.
    virtual bool Connected() const = 0;
    // True when no write request is queued or being written on the port (automatic senders
    // skip a tick otherwise, so the writer's queue never grows without bound).
    virtual bool WriteQueueDrained() const = 0;

    // The only ways any window sends: text in the current send encoding, or canonical
    // hexadecimal command text byte by byte. Both echo into the monitor pane and count.
    virtual void SendStr(const QString& text) = 0;
    virtual void SendHexStr(const QString& canonicalHex) = 0;

    // Qt SQL connection name of the log database ("" when the log could not be opened).
    virtual QString LogConnectionName() const = 0;

    // Send and receive encodings: 0 ASCII (the locale's character set), 1 UNICODE (UTF-16LE).
    virtual int TXEncoding() const = 0;
    virtual int RXEncoding() const = 0;
    virtual void SetTXEncoding(int encoding) = 0;
    virtual void SetRXEncoding(int encoding) = 0;

    virtual void ShowAboutWindow() = 0;
};

} // namespace core
