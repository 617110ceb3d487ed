// The mailbox between the port's threads and the receiving thread: when the receiver is
// woken, when it polls, and that messages keep their order.
#include "comm/CommMessages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <vector>

namespace {

using comm::CommMessage;
using comm::MessageMailbox;
using Next = MessageMailbox::Next;

struct CountingMailbox {
    int wakes = 0;
    MessageMailbox mailbox{[this] {
        ++wakes;
        return true;
    }};

    std::vector<std::uint32_t> takeAll() {
        std::vector<std::uint32_t> values;
        while (auto message = mailbox.take())
            values.push_back(message->value);
        return values;
    }
};

TEST(Mailbox, OneWakeUpForAnyNumberOfMessagesAndPollingWhileTheyStreamIn) {
    using namespace std::chrono_literals;
    const auto start = MessageMailbox::Clock::now();
    CountingMailbox box;
    for (std::uint32_t i = 0; i < 5; ++i)
        box.mailbox.post(CommMessage::ReceiveError, 0, i);
    EXPECT_EQ(box.wakes, 1);

    box.mailbox.beginTurn();
    EXPECT_EQ(box.takeAll(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(box.mailbox.endTurn(5, start), Next::Idle); // the first delivery after a quiet spell
    box.mailbox.post(CommMessage::ReceiveError, 0, 5);
    EXPECT_EQ(box.wakes, 2);

    box.mailbox.beginTurn(); // soon after the last one: a stream
    EXPECT_EQ(box.takeAll(), (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(box.mailbox.endTurn(1, start + 1ms), Next::Poll);
    box.mailbox.post(CommMessage::ReceiveError, 0, 6); // the poll will find it
    EXPECT_EQ(box.wakes, 2);

    box.mailbox.beginTurn(); // the poll
    EXPECT_EQ(box.takeAll(), (std::vector<std::uint32_t>{6}));
    EXPECT_EQ(box.mailbox.endTurn(1, start + 6ms), Next::Poll);
    box.mailbox.beginTurn(); // the next poll finds nothing, but the stream may go on
    EXPECT_EQ(box.mailbox.endTurn(0, start + 11ms), Next::Poll);
    box.mailbox.beginTurn(); // the stream has paused: the receiver may sleep
    EXPECT_EQ(box.mailbox.endTurn(0, start + 6ms + comm::kStreamGap), Next::Idle);
    box.mailbox.post(CommMessage::ReceiveError, 0, 7); // and is woken by the next message
    EXPECT_EQ(box.wakes, 3);

    box.mailbox.beginTurn(); // which comes alone
    EXPECT_EQ(box.takeAll(), (std::vector<std::uint32_t>{7}));
    EXPECT_EQ(box.mailbox.endTurn(1, start + 30ms), Next::Idle);
}

TEST(Mailbox, APollingReceiverIsWokenOnceATurnsShareWaits) {
    using namespace std::chrono_literals;
    const auto start = MessageMailbox::Clock::now();
    CountingMailbox box;
    box.mailbox.beginTurn();
    box.mailbox.endTurn(1, start);
    box.mailbox.beginTurn();
    ASSERT_EQ(box.mailbox.endTurn(1, start + 1ms), Next::Poll);
    for (std::uint32_t i = 0; i < comm::kMessagesPerTurn - 1; ++i)
        box.mailbox.post(CommMessage::ReceiveError, 0, i);
    EXPECT_EQ(box.wakes, 0);
    box.mailbox.post(CommMessage::ReceiveError);
    EXPECT_EQ(box.wakes, 1);
}

TEST(Mailbox, ATurnThatLeavesMessagesBehindWakesTheReceiverOnceMore) {
    CountingMailbox box;
    box.mailbox.post(CommMessage::ReceiveError, 0, 1);
    box.mailbox.post(CommMessage::ReceiveError, 0, 2);
    box.mailbox.beginTurn();
    ASSERT_EQ(box.mailbox.take()->value, 1u);
    box.mailbox.post(CommMessage::ReceiveError, 0, 3); // during the turn: no wake-up yet
    EXPECT_EQ(box.wakes, 1);
    EXPECT_EQ(box.mailbox.endTurn(1, MessageMailbox::Clock::now()), Next::Woken); // but at its end
    EXPECT_EQ(box.wakes, 2);

    CountingMailbox cut;
    cut.mailbox.post(CommMessage::ReceiveError, 0, 1);
    cut.mailbox.post(CommMessage::ReceiveError, 0, 2);
    cut.mailbox.beginTurn();
    ASSERT_TRUE(cut.mailbox.take());
    EXPECT_EQ(cut.mailbox.endTurn(1, MessageMailbox::Clock::now()),
              Next::Woken); // cut short by the turn's share
    EXPECT_EQ(cut.wakes, 2);
}

TEST(Mailbox, AReceiverThatCannotBeWokenKeepsTheMessageForLater) {
    bool wakeWorks = false;
    MessageMailbox mailbox([&] { return wakeWorks; });
    EXPECT_FALSE(mailbox.post(CommMessage::RequestHangup));
    wakeWorks = true;
    EXPECT_TRUE(mailbox.post(CommMessage::SendDataEmpty));
    mailbox.beginTurn();
    EXPECT_EQ(mailbox.take()->message, CommMessage::RequestHangup);
    EXPECT_EQ(mailbox.take()->message, CommMessage::SendDataEmpty);
}

// The receiver on the event loop: a message posted right after a turn waits for the poll,
// which comes without any further event.
TEST(MessageReceiver, DeliversInOrderAndPollsWhileMessagesKeepComing) {
    std::vector<std::uint32_t> delivered;
    comm::MessageReceiver receiver(
        [&](const comm::PostedMessage& message) { delivered.push_back(message.value); });
    for (std::uint32_t i = 0; i < comm::kMessagesPerTurn + 3; ++i)
        receiver.mailbox().post(CommMessage::ModemStateChange, 0, i);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(delivered.size(), static_cast<std::size_t>(comm::kMessagesPerTurn)); // one turn's share
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(delivered.size(), static_cast<std::size_t>(comm::kMessagesPerTurn + 3));

    receiver.mailbox().post(CommMessage::ModemStateChange, 0, 1000);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered.back(), comm::kMessagesPerTurn + 2u); // no wake-up while polling
    QElapsedTimer waited;
    waited.start();
    while (delivered.back() != 1000u && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(delivered.back(), 1000u);
    for (std::size_t i = 1; i + 1 < delivered.size(); ++i)
        ASSERT_EQ(delivered[i], delivered[i - 1] + 1);
}

} // namespace
