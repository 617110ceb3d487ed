/*
 * Wraps another comm::SerialDevice, owned through a unique_ptr. Every override calls the same
 * method on that inner device with the same arguments and returns its result unchanged, so
 * behaviour matches the inner device until a subclass overrides a call to watch or change it.
 */
#pragma once
// A device double that hands every call to a real device (the platform's, as a rule): a test
// overrides the calls it watches and leaves the rest to this.
#include "comm/SerialDevice.h"

#include <memory>

namespace testsupport {

class ForwardingDevice : public comm::SerialDevice {
public:
    // The inner device is owned here and destroyed with the wrapper.
    explicit ForwardingDevice(std::unique_ptr<comm::SerialDevice> inner) : m_inner(std::move(inner)) {}

    comm::OpenStatus open(const QString& name) override { return m_inner->open(name); }
    void applySettings(const comm::LineSettings& settings) override { m_inner->applySettings(settings); }
    void applyTimeouts(const comm::CommTimeouts& timeouts) override { m_inner->applyTimeouts(timeouts); }
    void purge(unsigned flags) override { m_inner->purge(flags); }
    bool createCloseEvent() override { return m_inner->createCloseEvent(); }
    void signalClose() override { m_inner->signalClose(); }
    void close() override { m_inner->close(); }
    std::uint32_t modemStatus() override { return m_inner->modemStatus(); }
    comm::PortHandle handle() const override { return m_inner->handle(); }
    std::optional<comm::HeldLineSettings> heldSettings() override { return m_inner->heldSettings(); }
    bool setOutputLine(comm::OutputLine line, bool on) override { return m_inner->setOutputLine(line, on); }
    std::optional<std::uint32_t> readModemLines() override { return m_inner->readModemLines(); }
    bool sendBreak(std::chrono::milliseconds length) override { return m_inner->sendBreak(length); }
    QString lostReason() const override { return m_inner->lostReason(); }
    comm::ReadResult readChunk(std::size_t chunkSize) override { return m_inner->readChunk(chunkSize); }
    // The wake event and write watch reach the inner device as the same references the caller
    // passed.
    comm::WakeStatus waitForWake(const comm::WakeEvent& wakeEvent) override {
        return m_inner->waitForWake(wakeEvent);
    }
    comm::WriteStatus write(const char* data, std::size_t size, const comm::WriteWatch& watch) override {
        return m_inner->write(data, size, watch);
    }

private:
    // The device that every call is handed to.
    std::unique_ptr<comm::SerialDevice> m_inner;
};

} // namespace testsupport
