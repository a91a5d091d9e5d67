// The DOS result type: a failed result has no value to give, and the TRY helpers hand an
// error on to the caller unchanged.
#include "platform/dos/dos_result.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zorvane {
namespace {

DosResult<int> halve(int n) {
    if (n % 2 != 0) return DosError::InvalidData;
    return n / 2;
}

// Halves twice through DOS_TRY_VALUE; the first failure is the result.
DosResult<int> quarter(int n) {
    int half = DOS_TRY_VALUE(halve(n));
    return DOS_TRY_VALUE(halve(half));
}

DosError check_even(int n) {
    DOS_TRY(halve(n));
    return DosError::None;
}

DosStatus check_all_even(int a, int b) {
    DOS_TRY(check_even(a));
    DOS_TRY(halve(b));
    return {};
}

TEST(DosResult, ValueOrError) {
    DosResult<std::string> good(std::string("NAME.EXT"));
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, "NAME.EXT");
    EXPECT_EQ(good->size(), 8u);
    DosResult<std::string> bad(DosError::FileNotFound);
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.error(), DosError::FileNotFound);
    EXPECT_EQ(bad.value_or("none"), "none");
    // A failure without a code still fails.
    EXPECT_EQ(DosResult<int>(DosError::None).error(), DosError::GeneralFailure);
}

TEST(DosResult, TryHandsTheFirstErrorOn) {
    EXPECT_EQ(*quarter(12), 3);
    EXPECT_EQ(quarter(6).error(), DosError::InvalidData);  // 3 is odd: the second step fails
    EXPECT_EQ(check_even(4), DosError::None);
    EXPECT_EQ(check_even(5), DosError::InvalidData);
    EXPECT_TRUE(check_all_even(2, 4));
    EXPECT_EQ(check_all_even(3, 4).error(), DosError::InvalidData);
    EXPECT_EQ(check_all_even(2, 5).error(), DosError::InvalidData);
}

TEST(DosResultDeathTest, TheValueOfAFailureStopsTheProcess) {
    DosResult<int> bad(DosError::AccessDenied);
    EXPECT_DEATH(static_cast<void>(*bad), "internal error: the value of a failed DOS operation");
    DosResult<std::string> no_name(DosError::FileNotFound);
    EXPECT_DEATH(static_cast<void>(no_name->size()), "internal error");
}

TEST(VerifyDeathTest, AlwaysOn) {
    int n = 3;
    EXPECT_DEATH(VERIFY(n == 4), "check failed: n == 4");
    EXPECT_DEATH(UNREACHABLE("a drive with no table"), "unreachable: a drive with no table");
    VERIFY(n == 3);  // a check that holds does nothing
}

}  // namespace
}  // namespace zorvane
