#pragma once
// The operating-system side of one serial port, as TComm and its two threads use it: open,
// configure, read with the interval rule, wait for line events, write, purge, close. One
// implementation per platform sits beside this header (PosixSerialDevice.cpp on Linux); the
// component's logic knows nothing else about the platform. Tests hand in a double.
//
// Threading:
//   - open, createCloseEvent and close run on the component's thread while no worker runs;
//   - applySettings, applyTimeouts, purge, signalClose, modemStatus and handle may run on the
//     component's thread while the workers run, and so may heldSettings, setOutputLine and
//     readModemLines;
//   - readChunk and waitForWake are called by the reader thread only, write by the writer
//     thread only, sendBreak by the component's break thread only (one break at a time).
#include "comm/CommTypes.h"
#include "comm/LineEvents.h"
#include "comm/LineReadBack.h"
#include "comm/MonotonicClock.h"
#include "comm/WriteStall.h"

#include <QString>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace comm {

enum class OpenStatus {
    Opened,
    CannotOpen,   // absent, held by another program or by this one, no rights
    NotATerminal, // opened, but not a serial device
    CannotSetup,  // a terminal whose settings cannot be read or set up
};

enum class ReadStatus {
    Data,       // a chunk is complete: data holds 1 .. chunkSize bytes
    LineEvents, // line errors and/or modem events; a chunk being collected goes on
    Stopped,    // the close event was signalled
    HungUp,     // the device failed or went away: the reader reports a hang-up
    Gone,       // the descriptor was closed under the thread: end silently
    Connected,  // a network port reached its server: reading goes on (a local port never says it)
};

struct ReadResult {
    ReadStatus status = ReadStatus::Stopped;
    std::span<const char> data;              // Data: valid until the next readChunk call
    std::uint32_t errors = 0;                // LineEvents: CE_ flags
    std::uint32_t modemEvents = 0;           // LineEvents: MODEM_EVENT_ bits
    LineErrorCounters errorCounts;           // LineEvents: how far each error counter moved (0: not known)
    std::optional<std::uint32_t> modemLines; // LineEvents: MS_ bits, when any of the four changed
};

enum class WakeStatus {
    Woken,   // the wake event is signalled
    Stopped, // the close event was signalled
    Failed,  // the wait itself failed: the reader reports a hang-up
};

enum class WriteStatus {
    Written, // the whole request is out
    Stopped, // the close event was signalled before the request was out
    Failed,  // an error, or the write timeout passed with the request not out
    Gone,    // the descriptor was closed under the thread: end silently
};

// The operating system's own name for an open port (a descriptor on Linux), to show and
// compare: nothing outside the device reads, writes or closes the port through it.
enum class PortHandle : std::intptr_t { None = 0 };

class WakeEvent;

// The output lines a program raises and drops itself.
enum class OutputLine { Dtr, Rts };

// Purge flags, as the serial drivers number them.
enum PurgeFlag : unsigned {
    PurgeTxAbort = 0x1,
    PurgeRxAbort = 0x2,
    PurgeTxClear = 0x4,
    PurgeRxClear = 0x8,
    PurgeReceive = PurgeRxAbort | PurgeRxClear,
    PurgeTransmit = PurgeTxAbort | PurgeTxClear,
    PurgeAll = PurgeReceive | PurgeTransmit,
};

class SerialDevice {
public:
    virtual ~SerialDevice() = default; // closes the device if still open

    // Opens the port by its normalised name ("\\.\COM3", "\\.\/dev/ttyUSB0") for reading and
    // writing, without sharing.
    virtual OpenStatus open(const QString& normalizedName) = 0;
    // Applies what the driver accepts; a refused setting leaves the previous one in force.
    virtual void applySettings(const LineSettings& settings) = 0;
    // Takes effect from the next chunk the reader starts and the next write.
    virtual void applyTimeouts(const CommTimeouts& timeouts) = 0;
    virtual void purge(unsigned purgeFlags) = 0;
    // The close event both threads wait on; false when it cannot be created.
    virtual bool createCloseEvent() = 0;
    // Signals the close event; it stays signalled, so both threads see it.
    virtual void signalClose() = 0;
    virtual void close() = 0;

    // MS_CTS_ON | MS_DSR_ON | MS_RING_ON | MS_RLSD_ON as the lines stand; 0 when unreadable.
    virtual std::uint32_t modemStatus() = 0;
    virtual PortHandle handle() const = 0;

    // The calls below have a default that stands for a device without the feature, so a
    // double implements only what its test looks at.
    // What the driver holds after applySettings, for the settings it can tell; nullopt when
    // it cannot tell.
    virtual std::optional<HeldLineSettings> heldSettings() { return std::nullopt; }
    // Raises (on) or drops an output line at once; false when the device has no such line
    // (a pseudo-terminal has none).
    virtual bool setOutputLine(OutputLine /*line*/, bool /*on*/) { return false; }
    // The MS_ bits as the lines stand; nullopt when the device cannot report its modem lines
    // (a pseudo-terminal), which is not the same as every line being off.
    virtual std::optional<std::uint32_t> readModemLines() { return std::nullopt; }
    // Holds the line in the break state for `length`, or until the close event is signalled,
    // then releases it; false when the device cannot send a break.
    virtual bool sendBreak(std::chrono::milliseconds /*length*/) { return false; }
    // Why the device hung up or could not be reached, as the user is told it; empty when it
    // has nothing to add to the hang-up itself (a local port: the device went away).
    virtual QString lostReason() const { return {}; }

    // Reader: waits for the next thing to hand on: a chunk of at most chunkSize bytes cut by
    // the read timeouts, line events, the close event, or the end of the device. A chunk
    // being collected survives a LineEvents result; call again with the same chunkSize.
    virtual ReadResult readChunk(std::size_t chunkSize) = 0;
    // Reader: waits, without a timeout, until the wake event or the close event is
    // signalled; the close event wins. The port is not read meanwhile, so bytes wait
    // in the driver.
    virtual WakeStatus waitForWake(const WakeEvent& wakeEvent) = 0;
    // Writer: writes the whole request, continuing partial writes, until it is out, the
    // close event is signalled or an error occurs. Meanwhile it tells `watch` when the driver
    // has taken no byte for watch.stallAfter, and when it takes bytes again (WriteStall.h).
    virtual WriteStatus write(const char* data, std::size_t size, const WriteWatch& watch) = 0;
};

class SerialDeviceFactory {
public:
    virtual ~SerialDeviceFactory() = default;
    virtual std::unique_ptr<SerialDevice> create() = 0;
};

// The factory of this platform's devices; they measure their timeouts with `clock` (null:
// the steady clock).
std::shared_ptr<SerialDeviceFactory>
PlatformDeviceFactory(std::shared_ptr<const MonotonicClock> clock = nullptr);

} // namespace comm
