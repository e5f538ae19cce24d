// Placeholder files and their download state. Nothing is cached. The streams are described in docs/formats.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wexo {

inline constexpr std::wstring_view kPlaceholderExtension = L".qplh";
inline constexpr std::int32_t kNoPercent = -1;

struct PlaceholderStatus {
    std::int32_t percent = kNoPercent;
    bool folder = false;
};

// Whether the name has the placeholder extension, in any letter case.
[[nodiscard]] bool IsPlaceholderName(const wchar_t* path) noexcept;

// The defaults when the status is missing or unreadable.
[[nodiscard]] PlaceholderStatus GetPlaceholderStatus(const std::wstring& path);

// Rounds down to a multiple of 5, at most 100. kNoPercent stays; nearly every other negative value stays negative.
[[nodiscard]] std::int32_t ClampPercent(std::int32_t value) noexcept;

}  // namespace wexo
