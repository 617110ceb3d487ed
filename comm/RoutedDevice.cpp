/*
 * Hides the device for one kind of port behind the SerialDevice interface. The factory moves the
 * route table into one shared, read-only map and hands it to every device it creates. Each
 * RoutedDevice picks a maker from that map at open, using the kind of the port name. After a
 * successful open, every call forwards to the inner device. Before that, and after close, each
 * call returns a fixed answer: nothing done, false, zero, None, an empty reason, nullopt, Gone for
 * reads and writes, and Failed for wake waits.
 */
#include "comm/RoutedDevice.h"

namespace comm {

namespace {

class RoutedDevice final : public SerialDevice {
public:
    explicit RoutedDevice(std::shared_ptr<const DeviceRoutes> routes) : m_routes(std::move(routes)) {}

    // CannotOpen comes back, with nothing opened, when the kind has no route, when the maker is
    // empty, or when the maker returns null. If the inner open fails, the inner device is dropped,
    // so later calls take the closed answers.
    OpenStatus open(const QString& normalizedName) override {
        const auto route = m_routes->find(KindOfPort(normalizedName));
        if (route == m_routes->end() || !route->second)
            return OpenStatus::CannotOpen;
        m_inner = route->second();
        if (!m_inner)
            return OpenStatus::CannotOpen;
        const OpenStatus status = m_inner->open(normalizedName);
        if (status != OpenStatus::Opened)
            m_inner.reset();
        return status;
    }
    void applySettings(const LineSettings& settings) override {
        if (m_inner)
            m_inner->applySettings(settings);
    }
    void applyTimeouts(const CommTimeouts& timeouts) override {
        if (m_inner)
            m_inner->applyTimeouts(timeouts);
    }
    void purge(unsigned purgeFlags) override {
        if (m_inner)
            m_inner->purge(purgeFlags);
    }
    // With no inner device, short-circuiting returns false, which StartComm treats as a failure to
    // create the event.
    bool createCloseEvent() override { return m_inner && m_inner->createCloseEvent(); }
    void signalClose() override {
        if (m_inner)
            m_inner->signalClose();
    }
    // Resetting after close means the next open asks a maker for a fresh inner device, which may
    // be of another kind.
    void close() override {
        if (m_inner)
            m_inner->close();
        m_inner.reset();
    }
    std::uint32_t modemStatus() override { return m_inner ? m_inner->modemStatus() : 0; }
    PortHandle handle() const override { return m_inner ? m_inner->handle() : PortHandle::None; }
    std::optional<HeldLineSettings> heldSettings() override {
        return m_inner ? m_inner->heldSettings() : std::nullopt;
    }
    bool setOutputLine(OutputLine line, bool on) override {
        return m_inner && m_inner->setOutputLine(line, on);
    }
    std::optional<std::uint32_t> readModemLines() override {
        return m_inner ? m_inner->readModemLines() : std::nullopt;
    }
    bool sendBreak(std::chrono::milliseconds length) override {
        return m_inner && m_inner->sendBreak(length);
    }
    QString lostReason() const override { return m_inner ? m_inner->lostReason() : QString(); }
    ReadResult readChunk(std::size_t chunkSize) override {
        return m_inner ? m_inner->readChunk(chunkSize)
                       : ReadResult{ReadStatus::Gone, {}, 0, 0, {}, std::nullopt};
    }
    WakeStatus waitForWake(const WakeEvent& wakeEvent) override {
        return m_inner ? m_inner->waitForWake(wakeEvent) : WakeStatus::Failed;
    }
    WriteStatus write(const char* data, std::size_t size, const WriteWatch& watch) override {
        return m_inner ? m_inner->write(data, size, watch) : WriteStatus::Gone;
    }

private:
    std::shared_ptr<const DeviceRoutes> m_routes;
    std::unique_ptr<SerialDevice> m_inner;
};

class RoutingFactory final : public SerialDeviceFactory {
public:
    // All devices share one const map, so none of them can change the routes another device sees.
    explicit RoutingFactory(DeviceRoutes routes)
        : m_routes(std::make_shared<const DeviceRoutes>(std::move(routes))) {}
    std::unique_ptr<SerialDevice> create() override { return std::make_unique<RoutedDevice>(m_routes); }

private:
    std::shared_ptr<const DeviceRoutes> m_routes;
};

} // namespace

std::shared_ptr<SerialDeviceFactory> RoutingDeviceFactory(DeviceRoutes routes) {
    return std::make_shared<RoutingFactory>(std::move(routes));
}

} // namespace comm
