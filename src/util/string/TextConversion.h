// Conversions between wide text and multi-byte text. They throw only when memory runs out.
#pragma once

#include <cstddef>
#include <string>

#include "util/string/HeapBlock.h"

namespace wexo {

// An unpaired surrogate becomes U+FFFD. A null text gives the empty string.
[[nodiscard]] std::string ToUtf8(const wchar_t* text);

// Reads up to the first NUL. An invalid sequence becomes U+FFFD.
[[nodiscard]] std::wstring FromUtf8(const std::string& text);

inline constexpr unsigned kDefaultCodePage = 0;  // UTF-8, unlike the platform's code page 0
inline constexpr std::size_t kUpToNul = static_cast<std::size_t>(-1);

// Converts `length` bytes from `codePage`, or from the ANSI code page when that fails, as it does for invalid UTF-8.
// The result is NUL-terminated, empty when both conversions fail, and null only for a null text.
// `outLength` receives the number of characters before its first NUL.
[[nodiscard]] HeapBlock<wchar_t> MultiByteToWide(unsigned codePage, const char* text, std::size_t length,
                                                 std::size_t* outLength = nullptr);

}  // namespace wexo
