// The outcome type of operations that can be refused or fail: a result made
// without an outcome is a failure, and only a done result has a value.
#include "sys/Result.h"

#include <gtest/gtest.h>

TEST(Result, MadeWithoutAnOutcomeIsAFailure) {
    const sys::Result<int> r;
    EXPECT_TRUE(r.failed());
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.message().isEmpty());
    const sys::Status s;
    EXPECT_TRUE(s.failed());
    EXPECT_TRUE(sys::Status::Done().ok());
    EXPECT_EQ(sys::Result<int>::Done(7).value(), 7);
}

TEST(ResultDeathTest, TheValueOfARefusalOrAFailureStopsTheProgram) {
#ifdef QT_NO_DEBUG
    GTEST_SKIP() << "the check is made in a Debug build";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)sys::Result<int>::Refused("nein").value(), "not done");
    EXPECT_DEATH((void)sys::Result<int>::Failed("kaputt").value(), "not done");
    EXPECT_DEATH((void)sys::Result<int>().value(), "not done");
#endif
}
