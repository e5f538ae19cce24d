#include "core/Clock.h"

#include <gmock/gmock.h>

#include <ctime>

#include "core/RuntimeImports.h"
#include "support/Redirect.h"

namespace wexo {
namespace {

TEST(Clock, ConvertsWithinThirtyTwoBits)
{
    EXPECT_NEAR(static_cast<double>(NowUnixSeconds()), static_cast<double>(_time64(nullptr)), 5);
    EXPECT_EQ(FileTimeToUnixSeconds(std::bit_cast<FILETIME>(116'444'736'019'999'999)), 1);
    for (const auto& [seconds, expected] : {std::pair(-1LL, 0LL), {0xFFFF'FFFF, 0xFFFF'FFFF}, {0x1'0000'0001, 0}})
        EXPECT_EQ(FileTimeToUnixSeconds(UnixSecondsToFileTime(seconds)), expected);
}

TEST(Clock, TriesAgainAfterAFailedLookUp)
{
    RuntimeImports[ImportRtlTimeToSecondsSince1970] = nullptr;
    {
        const auto missing = REDIRECT(GetProcAddress, support::FailWith(ERROR_PROC_NOT_FOUND, FARPROC{}));
        EXPECT_EQ(NowUnixSeconds(), 0);
    }
    EXPECT_NE(NowUnixSeconds(), 0);
}

TEST(Clock, Timestamps)
{
    EXPECT_EQ(LocalTimestamp({2025, 8, 0, 2, 13, 45, 7, 5}), "2025-08-02 13:45:07.005");
    EXPECT_EQ(LocalTimestamp({2025, 13, 0, 2, 3, 4, 5, 0}), "03:04:05.000");
}

}  // namespace
}  // namespace wexo
