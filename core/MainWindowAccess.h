#pragma once
// What the other windows may ask of the main window. The main window implements it, so no
// window depends on the application target.
#include <QString>
#include <cstdint>

namespace core {

class MainWindowAccess {
public:
    virtual ~MainWindowAccess() = default;

    // True while the main window's port is open.
    virtual bool Connected() const = 0;
    // True while the port is closed because its device went away (the main window told it in
    // its system pane), until it is opened again: an automatic sender that finds it so stops
    // without a message box of its own, since the user may be away.
    virtual bool PortLost() const { return false; }
    // The number of the newest write request the port queued (0: none yet). Requests finish
    // (written, or dropped when the port stops) in the order they were queued; an automatic
    // sender skips its tick while its own newest request is outstanding (core/AutoSender.h).
    virtual std::uint64_t LastWriteRequest() const = 0;
    virtual bool WriteRequestFinished(std::uint64_t request) const = 0;

    // The only ways any window sends: text in the current send encoding, its line breaks as
    // the main window's "换行符" says, or canonical hexadecimal command text byte by byte. Both
    // echo into the monitor pane and count, but only a command the port took whole; text with a
    // character the encoding cannot carry is refused with a message.
    virtual void SendStr(const QString& text) = 0;
    virtual void SendHexStr(const QString& canonicalHex) = 0;
    // Commands the port refused since the window was made (port closed or failed, queue full):
    // a sender whose send made this grow knows its command was neither sent, echoed nor
    // counted. The main window tells why in its system pane.
    virtual std::uint64_t RefusedSendCount() const = 0;

    // Qt SQL connection name of the log database ("" when the log could not be opened).
    virtual QString LogConnectionName() const = 0;

    // Send and receive encodings: crc::TextEncoding (0 ASCII, that is GBK; 1 UNICODE, that is
    // UTF-16LE; then UTF-8, Latin-1 and UTF-16BE).
    virtual int TXEncoding() const = 0;
    virtual int RXEncoding() const = 0;
    virtual void SetTXEncoding(int encoding) = 0;
    virtual void SetRXEncoding(int encoding) = 0;

    virtual void ShowAboutWindow() = 0;
};

} // namespace core
