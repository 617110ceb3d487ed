// The automatic senders' rule over a port whose requests finish when the test says so.
#include "core/AutoSender.h"
#include "tests/support/IdleMainWindow.h"

#include <gtest/gtest.h>

namespace {

// Requests are numbered as the port component numbers them; they finish in order.
class QueueingPort final : public testsupport::IdleMainWindow {
public:
    void queue() {
        if (refusing)
            ++m_refused;
        else
            ++m_lastQueued;
    }
    void finishUpTo(std::uint64_t request) { m_finishedUpTo = request; }
    bool refusing = false;

    bool Connected() const override { return true; }
    std::uint64_t LastWriteRequest() const override { return m_lastQueued; }
    bool WriteRequestFinished(std::uint64_t request) const override { return request <= m_finishedUpTo; }
    void SendStr(const QString&) override { queue(); }
    void SendHexStr(const QString&) override { queue(); }
    std::uint64_t RefusedSendCount() const override { return m_refused; }

private:
    std::uint64_t m_lastQueued = 0;
    std::uint64_t m_finishedUpTo = 0;
    std::uint64_t m_refused = 0;
};

TEST(AutoSender, EachSenderWaitsOnlyForItsOwnRequest) {
    QueueingPort port;
    int sentA = 0, sentB = 0;
    core::AutoSender a(
        port, [&] { ++sentA, port.queue(); }, QStringLiteral("TimerA"));
    core::AutoSender b(
        port, [&] { ++sentB, port.queue(), port.queue(); }, QStringLiteral("TimerB"));

    a.tick(); // request 1
    b.tick(); // requests 2 and 3
    a.tick();
    b.tick();
    EXPECT_EQ(sentA, 1);
    EXPECT_EQ(sentB, 1);
    EXPECT_EQ(a.skippedTicks(), 1);

    port.finishUpTo(1); // A's request is out, B's are not: only A goes on
    a.tick();           // request 4
    b.tick();
    EXPECT_EQ(sentA, 2);
    EXPECT_EQ(sentB, 1);

    port.finishUpTo(2); // B's first request alone is not enough: it waits for its last
    b.tick();
    EXPECT_EQ(sentB, 1);
    port.finishUpTo(4);
    a.tick();
    b.tick();
    EXPECT_EQ(sentA, 3);
    EXPECT_EQ(sentB, 2);
}

TEST(AutoSender, ATickThatQueuedNothingDoesNotHoldTheNext) {
    QueueingPort port;
    port.queue(); // someone else's request, never finished
    int ticks = 0;
    core::AutoSender sender(
        port, [&] { ++ticks; }, QStringLiteral("Timer"));
    sender.tick();
    sender.tick();
    EXPECT_EQ(ticks, 2);
}

TEST(AutoSender, APeriodOfZeroOrLessStopsTheTimer) {
    QueueingPort port;
    core::AutoSender sender(
        port, [] {}, QStringLiteral("Timer7"));
    EXPECT_EQ(sender.timer().objectName(), QStringLiteral("Timer7"));
    sender.start(50);
    EXPECT_TRUE(sender.isActive());
    EXPECT_EQ(sender.timer().interval(), 50);
    sender.start(0);
    EXPECT_FALSE(sender.isActive());
    sender.start(50);
    sender.start(-5);
    EXPECT_FALSE(sender.isActive());
}

// Only the sender whose own tick was refused stops: a refusal during another sender's
// tick leaves it running until its own send meets one.
TEST(AutoSender, ASenderWhoseSendIsRefusedStopsAndSaysSoOnce) {
    QueueingPort port;
    core::AutoSender a(
        port, [&] { port.queue(); }, QStringLiteral("TimerA"));
    core::AutoSender b(
        port, [&] { port.queue(); }, QStringLiteral("TimerB"));
    int refusedA = 0, refusedB = 0;
    QObject::connect(&a, &core::AutoSender::sendRefused, [&] { ++refusedA; });
    QObject::connect(&b, &core::AutoSender::sendRefused, [&] { ++refusedB; });
    a.start(50);
    b.start(50);

    a.tick();
    port.finishUpTo(1);
    port.refusing = true;
    a.tick();
    EXPECT_EQ(refusedA, 1);
    EXPECT_FALSE(a.isActive());
    EXPECT_EQ(refusedB, 0);
    EXPECT_TRUE(b.isActive());

    b.tick();
    EXPECT_EQ(refusedB, 1);
    EXPECT_FALSE(b.isActive());
}

} // namespace
