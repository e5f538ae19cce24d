#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "util/string/StringSerializable.h"

namespace wexo {

// Leaves new elements uninitialised, for buffers that a read fills right away.
template <class Element>
struct UninitialisedAllocator : std::allocator<Element> {
    template <class Other>
    void construct(Other* place) noexcept  // NOLINT(readability-identifier-naming): the standard library's name
    {
        ::new (static_cast<void*>(place)) Other;
    }
};

// A byte buffer. Its text form is two upper-case hexadecimal digits per byte.
class ByteVector : public StringSerializable, public std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>> {
public:
    using vector::vector;

    [[nodiscard]] std::string_view AsChars() const noexcept { return {reinterpret_cast<const char*>(data()), size()}; }

    [[nodiscard]] std::wstring ToString() const override { return ToHex<wchar_t>(); }
    [[nodiscard]] std::string ToUtf8String() const override { return ToHex<char>(); }

private:
    template <class Char>
    [[nodiscard]] std::basic_string<Char> ToHex() const
    {
        constexpr std::string_view kDigits = "0123456789ABCDEF";
        std::basic_string<Char> text;
        text.reserve(2 * size());
        for (const std::uint8_t byte : *this) {
            text += static_cast<Char>(kDigits[byte >> 4]);
            text += static_cast<Char>(kDigits[byte & 0xF]);
        }
        return text;
    }
};

}  // namespace wexo
