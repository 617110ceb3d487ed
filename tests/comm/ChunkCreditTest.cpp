// Back-pressure on the receive path: the reader that found the bound reached is woken exactly
// when it may go on, whatever the bound and whatever the chunks are charged.
#include "comm/ChunkCredit.h"
#include "comm/CommThreads.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <string>

namespace {

bool Signalled(comm::WakeEvent& event) {
    pollfd ready{event.handle(), POLLIN, 0};
    return ::poll(&ready, 1, 0) == 1;
}

struct BoundCase {
    const char* name;
    int bound;
    int charge; // what each chunk is charged
};

void PrintTo(const BoundCase& c, std::ostream* out) {
    *out << c.name;
}

class ChunkCreditTest : public ::testing::TestWithParam<BoundCase> {};

} // namespace

// A wake-up one give-back late leaves a reader at a bound of 1 waiting for ever.
TEST_P(ChunkCreditTest, TheReaderIsWokenWhenItMayResumeAndNotBefore) {
    const BoundCase& c = GetParam();
    comm::ChunkCredit credit(c.bound);
    int taken = 0;
    while (credit.tryTake(c.charge))
        ++taken;
    // Refused once the bound is reached, and never more than one chunk past it.
    EXPECT_EQ(credit.outstanding(), taken * c.charge);
    EXPECT_GE(credit.outstanding(), credit.limit());
    EXPECT_LT(credit.outstanding(), credit.limit() + c.charge);
    EXPECT_EQ(credit.peak(), credit.outstanding());

    credit.wakeEvent().clear(); // as the reader does before it looks and waits
    ASSERT_FALSE(credit.mayResume());
    while (!credit.mayResume()) {
        EXPECT_FALSE(Signalled(credit.wakeEvent())) << credit.outstanding() << " undelivered";
        credit.giveBack(c.charge);
    }
    EXPECT_LT(credit.outstanding(), credit.limit());
    EXPECT_TRUE(Signalled(credit.wakeEvent())) << credit.outstanding() << " undelivered";
    EXPECT_TRUE(credit.tryTake(c.charge));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChunkCreditTest,
    ::testing::Values(BoundCase{"bound_1", 1, 1}, BoundCase{"bound_2", 2, 1}, BoundCase{"bound_3", 3, 1},
                      BoundCase{"charges_not_dividing_the_bound", 1000, 300},
                      BoundCase{"a_chunk_larger_than_the_bound", 100, 250},
                      BoundCase{"the_component_bound_in_full_chunks", comm::kMaxUndeliveredBytes,
                                comm::ChunkCharge(comm::kReadChunkSize)},
                      BoundCase{"the_component_bound_in_one_byte_chunks", comm::kMaxUndeliveredBytes,
                                comm::ChunkCharge(1)}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

// Tokens that move and go give back exactly what was taken, once.
TEST(ChunkCreditToken, GivesBackItsChargeOnceWhereverItGoes) {
    const auto credit = std::make_shared<comm::ChunkCredit>(1000);
    ASSERT_TRUE(credit->tryTake(300));
    ASSERT_TRUE(credit->tryTake(200));
    {
        comm::ChunkCreditToken first(credit, 300);
        comm::ChunkCreditToken second(credit, 200);
        comm::ChunkCreditToken moved(std::move(first));
        EXPECT_EQ(credit->outstanding(), 500);
        moved = std::move(second); // the 300 go back now
        EXPECT_EQ(credit->outstanding(), 200);
    }
    EXPECT_EQ(credit->outstanding(), 0);
}
