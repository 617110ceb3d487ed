/*
 * Checks that core::UniqueFd owns one descriptor. Moving hands ownership on and leaves the source
 * invalid, and only the last owner closes it when destroyed. close reports whether there was
 * anything to close.
 */
#include "core/UniqueFd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

bool IsOpen(int fd) {
    // F_GETFD fails with -1 on a descriptor that is not open.
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(UniqueFd, TheLastOwnerClosesTheDescriptorOnce) {
    int fd = -1;
    {
        core::UniqueFd first(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        fd = first.get();
        ASSERT_TRUE(first.valid());
        core::UniqueFd second(std::move(first));
        EXPECT_FALSE(first.valid());
        EXPECT_EQ(second.get(), fd);
        core::UniqueFd third;
        third = std::move(second);
        EXPECT_TRUE(IsOpen(fd));
    }
    EXPECT_FALSE(IsOpen(fd));
}

TEST(UniqueFd, CloseSaysWhetherThereWasADescriptorToClose) {
    core::UniqueFd fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const int raw = fd.get();
    EXPECT_TRUE(fd.close());
    EXPECT_FALSE(IsOpen(raw));
    EXPECT_FALSE(fd.valid());
    EXPECT_FALSE(fd.close());
}

} // namespace
