// Time as Unix seconds, from 1970 to 2106. 0 also stands for a time that is not available.
#pragma once

#include <string>

#include "core/StdAfx.h"

namespace wexo {

[[nodiscard]] std::int64_t NowUnixSeconds() noexcept;

[[nodiscard]] std::int64_t FileTimeToUnixSeconds(FILETIME time) noexcept;
[[nodiscard]] FILETIME UnixSecondsToFileTime(std::int64_t seconds) noexcept;

// "2025-08-22 13:45:07.000" in UTF-8, without any change of time zone. A part that the system refuses is left out.
[[nodiscard]] std::string LocalTimestamp(const SYSTEMTIME& time);

}  // namespace wexo
