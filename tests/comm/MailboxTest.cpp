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

TEST(Mailbox, OneWakeUpForAnyNumberOfMessagesAndPollingWhileTheyKeepComing) {
    CountingMailbox box;
    for (std::uint32_t i = 0; i < 5; ++i)
        box.mailbox.post(CommMessage::ReceiveError, 0, i);
    EXPECT_EQ(box.wakes, 1);

    box.mailbox.beginTurn();
    EXPECT_EQ(box.takeAll(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(box.mailbox.endTurn(5), Next::Poll);
    box.mailbox.post(CommMessage::ReceiveError, 0, 5); // the poll will find it
    EXPECT_EQ(box.wakes, 1);

    box.mailbox.beginTurn(); // the poll
    EXPECT_EQ(box.takeAll(), (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(box.mailbox.endTurn(1), Next::Poll);
    box.mailbox.beginTurn(); // the next poll finds nothing: the receiver may sleep
    EXPECT_EQ(box.mailbox.endTurn(0), Next::Idle);

    box.mailbox.post(CommMessage::ReceiveError, 0, 6); // and is woken by the next message
    EXPECT_EQ(box.wakes, 2);
}

TEST(Mailbox, ATurnThatLeavesMessagesBehindWakesTheReceiverOnceMore) {
    CountingMailbox box;
    box.mailbox.post(CommMessage::ReceiveError, 0, 1);
    box.mailbox.post(CommMessage::ReceiveError, 0, 2);
    box.mailbox.beginTurn();
    ASSERT_EQ(box.mailbox.take()->value, 1u);
    box.mailbox.post(CommMessage::ReceiveError, 0, 3); // during the turn: a wake-up goes out
    EXPECT_EQ(box.wakes, 2);
    EXPECT_EQ(box.mailbox.endTurn(1), Next::Woken); // and stands for the rest
    EXPECT_EQ(box.wakes, 2);

    CountingMailbox cut;
    cut.mailbox.post(CommMessage::ReceiveError, 0, 1);
    cut.mailbox.post(CommMessage::ReceiveError, 0, 2);
    cut.mailbox.beginTurn();
    ASSERT_TRUE(cut.mailbox.take());
    EXPECT_EQ(cut.mailbox.endTurn(1), Next::Woken); // cut short by the turn's share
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
    comm::MessageReceiver receiver([&](const comm::PostedMessage& message) { delivered.push_back(message.value); });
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
