// The writer's rules that need no port: the queue's bounds, all or none, and the stall rule.
#include "comm/WriteQueue.h"
#include "comm/WriteStall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;
using comm::WriteQueueStatus;

namespace {

// Builds one request per listed size, each with a zeroed buffer one byte longer than its size
// field; for example {3, 2} gives requests of sizes 3 and 2 with buffers of 4 and 3 bytes.
std::vector<comm::WriteRequest> Requests(const std::vector<int>& sizes) {
    std::vector<comm::WriteRequest> requests;
    for (int size : sizes)
        requests.push_back(
            {std::make_unique<char[]>(static_cast<std::size_t>(size) + 1), static_cast<std::uint16_t>(size)});
    return requests;
}

// ---- the queue's bounds ----

struct BoundCase {
    const char* name;
    // Pushed as one call before the measured push; left empty when the case needs an empty queue.
    std::vector<int> queued; // already in the queue
    // The requests handed to the measured push as one call.
    std::vector<int> pushed;
    // What the measured push must return.
    WriteQueueStatus status;
};

// Lets gtest print the case by its name instead of dumping the struct's bytes.
void PrintTo(const BoundCase& c, std::ostream* out) {
    *out << c.name;
}

class WriteQueueBoundTest : public ::testing::TestWithParam<BoundCase> {};

// Bounds of 10 bytes and 3 requests.
TEST_P(WriteQueueBoundTest, ACallIsQueuedWholeOrNotAtAll) {
    const BoundCase& c = GetParam();
    comm::WriteQueue queue(comm::WriteQueueBounds{10, 3});
    // The preload is skipped when empty, because an empty push is itself refused as Invalid (see
    // "no_request").
    if (!c.queued.empty()) {
        ASSERT_EQ(queue.push(Requests(c.queued)), WriteQueueStatus::Queued);
    }
    // Counts are taken before the measured push so the checks below compare differences, not
    // totals.
    const int pendingBefore = queue.pending();
    const std::size_t bytesBefore = queue.pendingBytes();

    EXPECT_EQ(queue.push(Requests(c.pushed)), c.status);
    // All or none: a Queued call adds exactly its requests and their summed bytes, and any other
    // status must leave both counts as they were.
    if (c.status == WriteQueueStatus::Queued) {
        int bytes = 0;
        for (int size : c.pushed)
            bytes += size;
        EXPECT_EQ(queue.pending(), pendingBefore + static_cast<int>(c.pushed.size()));
        EXPECT_EQ(queue.pendingBytes(), bytesBefore + static_cast<std::size_t>(bytes));
    } else {
        EXPECT_EQ(queue.pending(), pendingBefore);
        EXPECT_EQ(queue.pendingBytes(), bytesBefore);
    }
}

// Traced against 10 bytes and 3 requests: "fits" holds 4+3+2 = 9 bytes in 3 requests.
// "one_byte_too_many" reaches 8+1+2 = 11 bytes, and "one_request_too_many" would hold 4 requests;
// both are Full because the call alone would fit an empty queue. TooLarge is for calls that could
// never fit, such as 6+5 = 11 bytes or 4 requests. Invalid is for no requests or a zero-size one.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteQueueBoundTest,
    ::testing::Values(BoundCase{"fits", {4}, {3, 2}, WriteQueueStatus::Queued},
                      BoundCase{"up_to_both_bounds_exactly", {4}, {3, 3}, WriteQueueStatus::Queued},
                      BoundCase{"one_byte_too_many", {8}, {1, 2}, WriteQueueStatus::Full},
                      BoundCase{"one_request_too_many", {1, 1}, {1, 1}, WriteQueueStatus::Full},
                      BoundCase{"more_bytes_than_ever_fit", {}, {6, 5}, WriteQueueStatus::TooLarge},
                      BoundCase{"more_requests_than_ever_fit", {}, {1, 1, 1, 1}, WriteQueueStatus::TooLarge},
                      BoundCase{"no_request", {1}, {}, WriteQueueStatus::Invalid},
                      BoundCase{"an_empty_request", {1}, {2, 0}, WriteQueueStatus::Invalid}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

} // namespace

TEST(WriteQueue, RoomComesBackAsRequestsAreDoneOrDiscarded) {
    comm::WriteQueue queue(comm::WriteQueueBounds{10, 3});
    // 6 + 4 bytes fill the byte bound exactly.
    ASSERT_EQ(queue.push(Requests({6, 4})), WriteQueueStatus::Queued);
    EXPECT_EQ(queue.push(Requests({1})), WriteQueueStatus::Full);

    // The request being written still holds its room until it is done.
    std::optional<comm::WriteRequest> first = queue.tryTake();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 6);
    // The 6-byte request has been taken but not finished, so it still counts against the 10 bytes.
    EXPECT_EQ(queue.push(Requests({1})), WriteQueueStatus::Full);
    // Finishing the taken request frees its 6 bytes, leaving only the queued 4.
    queue.requestDone();
    EXPECT_EQ(queue.pendingBytes(), 4u);
    // 4 + 5 + 1 = 10 bytes and three requests, so both bounds are met exactly.
    EXPECT_EQ(queue.push(Requests({5, 1})), WriteQueueStatus::Queued);
    EXPECT_EQ(queue.pending(), 3);

    // A writer that ends drops what is queued and leaves no room taken; then it takes nothing.
    ASSERT_TRUE(queue.tryTake());
    queue.discard();
    // Discard drops only what is still queued; the taken request's room comes back when it is
    // reported done.
    queue.requestDone();
    EXPECT_EQ(queue.pending(), 0);
    EXPECT_EQ(queue.pendingBytes(), 0u);
    // After a discard, pushes are refused with PortFailed rather than Full, even though the queue
    // now has room.
    EXPECT_EQ(queue.push(Requests({1})), WriteQueueStatus::PortFailed);
}

TEST(WriteQueue, TheComponentsBoundsHoldTheLargestRequestsAndAByteWiseCommandOfThatSize) {
    comm::WriteQueue queue;
    std::vector<comm::WriteRequest> largest;
    // Fills the default byte bound with as many full-size requests as it holds, each 65535 bytes,
    // the largest a uint16_t size allows.
    for (std::size_t i = 0; i < comm::kMaxQueuedWriteBytes / 65535; ++i)
        largest.push_back({std::make_unique<char[]>(65536), 65535});
    EXPECT_EQ(queue.push(std::move(largest)), WriteQueueStatus::Queued);
    // Full rather than TooLarge: a single largest request fits the bounds on its own, and only the
    // queue's contents leave no room for it.
    EXPECT_EQ(queue.push(Requests({65535})), WriteQueueStatus::Full);

    comm::WriteQueue byteWise;
    std::vector<comm::WriteRequest> bytes;
    // A 65535-byte command sent as one request per byte must also fit in one call, so the
    // request-count bound is at least 65535.
    for (int i = 0; i < 65535; ++i)
        bytes.push_back({std::make_unique<char[]>(2), 1});
    EXPECT_EQ(byteWise.push(std::move(bytes)), WriteQueueStatus::Queued);
}

// ---- the stall rule ----

namespace {

struct StallStep {
    // Bytes reports that the writer took bytes at atMs; Nothing reports a look that found none
    // taken.
    enum Kind { Bytes, Nothing } kind;
    // Milliseconds after the watch's start time.
    int atMs;
};

struct StallCase {
    const char* name;
    std::vector<StallStep> steps;
    // Each value the watch reported, in order: true when it told of a stall, false when it told of
    // moving again.
    std::vector<bool> told;
    std::optional<int> nextLookMs; // after the last step, from the start
};

void PrintTo(const StallCase& c, std::ostream* out) {
    *out << c.name;
}

class WriteStallTest : public ::testing::TestWithParam<StallCase> {};

} // namespace

TEST_P(WriteStallTest, StallIsToldOnceAndMovingAgainOnce) {
    const StallCase& c = GetParam();
    std::vector<bool> told;
    // A stall time of 3000 ms; the callback only records what it is told.
    const comm::WriteWatch watch{3000ms, [&](bool stalled) { told.push_back(stalled); }};
    const auto start = comm::MonotonicClock::time_point{} + 1h;
    comm::WriteStallWatch rule(watch, start);
    for (const StallStep& step : c.steps) {
        const auto at = start + std::chrono::milliseconds(step.atMs);
        if (step.kind == StallStep::Bytes)
            rule.bytesTaken(at);
        else
            rule.nothingTaken(at);
    }
    EXPECT_EQ(told, c.told);
    const auto nextLook = rule.nextLook();
    // Converts the next look to whole milliseconds after the start, keeping "no look" as nullopt
    // so both cases compare against the table.
    EXPECT_EQ(nextLook ? std::optional<int>(static_cast<int>((*nextLook - start) / 1ms)) : std::nullopt,
              c.nextLookMs);
}

// The start counts as the last progress, so a stall is due 3000 ms after it or after the latest
// Bytes step. While stalled there is no next look, because only bytes can change the state. For
// example "moving_again_told_once" stalls at 3000, is told moving again at 3500 but not again at
// 3600, and next looks at 3600 + 3000 = 6600. "a_second_stall_is_told_again" stalls anew at 3500 +
// 3000 = 6500.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteStallTest,
    ::testing::Values(
        StallCase{
            "quiet_just_short_of_the_time", {{StallStep::Nothing, 0}, {StallStep::Nothing, 2999}}, {}, 3000},
        StallCase{"quiet_for_the_time", {{StallStep::Nothing, 3000}}, {true}, std::nullopt},
        StallCase{"told_once_however_long",
                  {{StallStep::Nothing, 3000}, {StallStep::Nothing, 4000}, {StallStep::Nothing, 60000}},
                  {true},
                  std::nullopt},
        StallCase{"a_byte_taken_restarts_the_time",
                  {{StallStep::Bytes, 2000}, {StallStep::Nothing, 4999}},
                  {},
                  5000},
        StallCase{"moving_again_told_once",
                  {{StallStep::Nothing, 3000}, {StallStep::Bytes, 3500}, {StallStep::Bytes, 3600}},
                  {true, false},
                  6600},
        StallCase{"a_second_stall_is_told_again",
                  {{StallStep::Nothing, 3000}, {StallStep::Bytes, 3500}, {StallStep::Nothing, 6500}},
                  {true, false, true},
                  std::nullopt},
        StallCase{"bytes_all_along_never_stall",
                  {{StallStep::Bytes, 2500},
                   {StallStep::Nothing, 2600},
                   {StallStep::Bytes, 5000},
                   {StallStep::Nothing, 7900}},
                  {},
                  8000}),
    [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });
