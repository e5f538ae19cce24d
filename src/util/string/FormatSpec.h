// The grammar of one directive: % [flags] [width | *] [. precision | .*] [L | l] character
#pragma once

#include <cstdarg>

namespace wexo {

enum FormatFlag : unsigned {
    FlagLeft = 0x001,        // '-'
    FlagPlus = 0x002,        // '+'
    FlagBlank = 0x004,       // ' '
    FlagPrefix = 0x008,      // '#': "0x", whatever the radix
    FlagZeroPad = 0x010,     // '0'
    FlagUpperCase = 0x020,   // set by a directive
    FlagSigned = 0x040,      // set by a directive
    FlagFixedPoint = 0x080,  // ':': the last `precision` digits of an integer are decimals
    FlagWithPort = 0x100,    // set by a directive
    FlagNoBarePoint = 0x400  // set by a directive: no point without decimals
};

inline constexpr int kNotGiven = -1;

struct FormatSpec {
    unsigned flags = 0;
    int width = kNotGiven;
    int precision = kNotGiven;
    char length = 0;        // 'L' for 64 bits, 'l' or 0 for 32
    wchar_t directive = 0;  // 0 when the format ends before it
};

// Reads the directive whose '%' is at `cursor`, takes its '*' arguments, and leaves the cursor on the directive
// character. A width or precision saturates at INT_MAX. False only when the cursor is at the end of the format.
template <class Char>
[[nodiscard]] bool ParseFormatSpec(const Char*& cursor, va_list& arguments, FormatSpec& spec);

}  // namespace wexo
