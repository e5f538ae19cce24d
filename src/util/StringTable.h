// Storage of the user-visible texts.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace wexo {

inline constexpr std::size_t kStringCount = 306;

// The entries that have a text of their own. The others only keep the numbering.
enum StringIndex : std::size_t {
    StringBytes = 0,
    StringExabytes = 1,
    StringGigabytes = 2,
    StringKilobytes = 3,
    StringMegabytes = 4,
    StringPetabytes = 5,
    StringTerabytes = 6,
    StringCancelDownload = 257,
    StringRemoveFromAllDevices = 258,
    StringRemoveFromThisDevice = 259,
    StringShare = 260,
    StringDownload = 261,
};

// The context-menu extension fills the table once and then only reads it; in the overlay extension it stays empty.
// No entry holds a NUL character.
inline std::array<std::wstring, kStringCount> StringTable;

}  // namespace wexo
