#include "util/string/FormatSpec.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

namespace wexo {
namespace {

unsigned FlagOf(int character)
{
    switch (character) {
    case '-': return FlagLeft;
    case '+': return FlagPlus;
    case ' ': return FlagBlank;
    case '#': return FlagPrefix;
    case '0': return FlagZeroPad;
    case ':': return FlagFixedPoint;
    default: return 0;
    }
}

int Saturate(std::int64_t value)
{
    return static_cast<int>(std::min<std::int64_t>(value, INT_MAX));
}

template <class Char>
bool Take(const Char*& cursor, char expected)
{
    if (*cursor != static_cast<Char>(expected))
        return false;
    ++cursor;
    return true;
}

template <class Char>
int TakeNumber(const Char*& cursor)
{
    int number = kNotGiven;
    for (; *cursor >= '0' && *cursor <= '9'; ++cursor)
        number = Saturate(std::int64_t{std::max(number, 0)} * 10 + (*cursor - '0'));
    return number;
}

}  // namespace

template <class Char>
bool ParseFormatSpec(const Char*& cursor, va_list& arguments, FormatSpec& spec)
{
    if (*cursor == 0)
        return false;

    spec = {};
    while (const unsigned flag = FlagOf(*++cursor))
        spec.flags |= flag;

    if (Take(cursor, '*')) {
        const std::int64_t width = va_arg(arguments, int);
        if (width < 0)
            spec.flags |= FlagLeft;
        spec.width = Saturate(std::abs(width));
    } else {
        spec.width = TakeNumber(cursor);
    }

    if (Take(cursor, '.'))
        spec.precision = Take(cursor, '*') ? std::max(va_arg(arguments, int), 0) : TakeNumber(cursor);

    if (*cursor == 'L' || *cursor == 'l')
        spec.length = static_cast<char>(*cursor++);

    spec.directive = static_cast<std::make_unsigned_t<Char>>(*cursor);
    return true;
}

template bool ParseFormatSpec(const char*&, va_list&, FormatSpec&);
template bool ParseFormatSpec(const wchar_t*&, va_list&, FormatSpec&);

}  // namespace wexo
