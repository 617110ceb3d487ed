// Back-pressure on the receive path: the reader that found the bound reached is woken exactly
// when it may go on, whatever the bound.
#include "comm/ChunkCredit.h"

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
};

void PrintTo(const BoundCase& c, std::ostream* out) {
    *out << c.name;
}

class ChunkCreditTest : public ::testing::TestWithParam<BoundCase> {};

} // namespace

// A wake-up one credit late leaves a reader at a bound of 1 waiting for ever.
TEST_P(ChunkCreditTest, TheReaderIsWokenWhenItMayResumeAndNotBefore) {
    comm::ChunkCredit credit(GetParam().bound);
    for (int i = 0; i < credit.limit(); ++i)
        ASSERT_TRUE(credit.tryTake());
    EXPECT_FALSE(credit.tryTake());
    EXPECT_EQ(credit.outstanding(), credit.limit());

    credit.wakeEvent().clear(); // as the reader does before it looks and waits
    ASSERT_FALSE(credit.mayResume());
    while (!credit.mayResume()) {
        EXPECT_FALSE(Signalled(credit.wakeEvent())) << credit.outstanding() << " undelivered";
        credit.giveBack();
    }
    EXPECT_TRUE(Signalled(credit.wakeEvent())) << credit.outstanding() << " undelivered";
    EXPECT_TRUE(credit.tryTake());
}

INSTANTIATE_TEST_SUITE_P(Table, ChunkCreditTest,
                         ::testing::Values(BoundCase{"bound_1", 1}, BoundCase{"bound_2", 2},
                                           BoundCase{"bound_3", 3},
                                           BoundCase{"the_component_bound", comm::kMaxUndeliveredChunks}),
                         [](const ::testing::TestParamInfo<BoundCase>& info) {
                             return std::string(info.param.name);
                         });
