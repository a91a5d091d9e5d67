// An owned host descriptor closes once, when its last owner goes, and moves without closing.
#include "platform/machine/unique_fd.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

namespace zorvane {
namespace {

bool is_open(int fd) { return fcntl(fd, F_GETFD) != -1; }

TEST(UniqueFd, ClosesOnceWhenItsOwnerGoes) {
    int raw = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(raw, 0);
    {
        UniqueFd first(raw);
        UniqueFd second(std::move(first));
        EXPECT_FALSE(first.valid());
        EXPECT_EQ(second.get(), raw);
        UniqueFd third;
        third = std::move(second);
        EXPECT_TRUE(is_open(raw));  // moving closed nothing
    }
    EXPECT_FALSE(is_open(raw));
}

TEST(UniqueFd, ResetAndReleaseHandTheDescriptorOn) {
    int a = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int b = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    UniqueFd fd(a);
    fd.reset(b);
    EXPECT_FALSE(is_open(a));
    EXPECT_EQ(fd.release(), b);
    EXPECT_FALSE(fd.valid());
    EXPECT_TRUE(is_open(b));  // released, not closed
    close(b);
}

}  // namespace
}  // namespace zorvane
