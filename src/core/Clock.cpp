#include "core/Clock.h"

#include <array>
#include <bit>

#include "core/RuntimeImports.h"
#include "util/string/Format.h"
#include "util/string/TextConversion.h"

namespace wexo {

std::int64_t NowUnixSeconds() noexcept
{
    SYSTEMTIME now{};
    GetSystemTime(&now);
    FILETIME time{};
    SystemTimeToFileTime(&now, &time);
    return FileTimeToUnixSeconds(time);
}

std::int64_t FileTimeToUnixSeconds(FILETIME time) noexcept
{
    const auto& slot = RuntimeImports[ImportRtlTimeToSecondsSince1970];
    if (!slot && !LoadRuntimeImports())
        return 0;

    const auto convert = std::bit_cast<BOOLEAN(NTAPI*)(LARGE_INTEGER*, ULONG*)>(slot.load());
    auto ticks = std::bit_cast<LARGE_INTEGER>(time);
    ULONG seconds = 0;
    return convert(&ticks, &seconds) ? seconds : 0;
}

FILETIME UnixSecondsToFileTime(std::int64_t seconds) noexcept
{
    constexpr std::uint64_t kSecondsFrom1601To1970 = 11'644'473'600;
    constexpr std::uint64_t kTicksPerSecond = 10'000'000;
    return std::bit_cast<FILETIME>((static_cast<std::uint64_t>(seconds) + kSecondsFrom1601To1970) * kTicksPerSecond);
}

std::string LocalTimestamp(const SYSTEMTIME& time)
{
    constexpr int kPartSize = 48;

    std::array<wchar_t, std::size_t{2} * kPartSize> text{};
    const auto dateSize = static_cast<std::size_t>(
        GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, L"yyyy'-'MM'-'dd", text.data(), kPartSize, nullptr));
    if (dateSize != 0)
        text[dateSize - 1] = L' ';
    GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, L"HH':'mm':'ss'", &text[dateSize], kPartSize);
    return FormatA("%s.%.3d", ToUtf8(text.data()).c_str(), time.wMilliseconds);
}

}  // namespace wexo
