// The printf-like formatter. Callers use the entry points in Format.h.
//
//   d i          signed decimal                   s      string of the format's width
//   u x X o b    unsigned, radix 10, 16, 8, 2     S      string of the other width, unit by unit
//   t z          64-bit unsigned decimal          c      character
//   p            pointer                          m      `precision` bytes, NULs included
//   f            double, padded behind            U e    URL-encoded and percent-encoded bytes
//   I            IPv4 address in host order       H h    20-byte digest in hexadecimal
//   V            pointer to an IPv6 address       O      pointer to a StringSerializable
//   a A          pointer to a SocketAddress,      Z      size_t as a size: 1.5 MB
//                without and with its port        Y      size_t bytes per second as a bit rate: 7.6 Mb
//
// An integer has 32 bits unless 'L' precedes the directive. 'B' and 'D' are reserved and stop the process.
// Any other directive writes nothing and takes no argument.
#pragma once

#include <array>
#include <cstdarg>
#include <cstdint>
#include <string_view>

#include "util/string/FormatSpec.h"

namespace wexo {

struct SocketAddress {
    std::uint8_t family;                   // 2 is IPv4, anything else IPv6
    std::array<std::uint8_t, 16> address;  // network order; an IPv4 address is in the last four bytes
    std::uint16_t port;                    // host order
};

// Runs a format and hands at most `limit` characters to the sink that derives from it. Allocates nothing itself.
class FormatEngine {
public:
    FormatEngine(const FormatEngine&) = delete;
    FormatEngine& operator=(const FormatEngine&) = delete;

    void RunA(const char* format, va_list arguments);
    void RunW(const wchar_t* format, va_list arguments);

    [[nodiscard]] std::uint64_t Written() const noexcept { return written; }

protected:
    explicit FormatEngine(std::uint64_t limit) noexcept : limit(limit) {}
    ~FormatEngine() = default;

    // A negative count stops the process.
    void Fill(char character, int count);

private:
    virtual void Deliver(std::string_view text) = 0;
    virtual void Deliver(std::wstring_view text) = 0;

    template <class Char>
    void Run(const Char* format, va_list& arguments);
    // False for the directives whose argument depends on the format's width, and for unknown ones.
    bool WriteDirective(const FormatSpec& spec, va_list& arguments);
    template <class Char>
    void WriteTextDirective(const FormatSpec& spec, va_list& arguments);

    [[nodiscard]] std::size_t CutToRoom(std::size_t count) const noexcept;
    void Write(std::string_view text);
    void Write(std::wstring_view text);
    // Adds spaces until the output since `start` is `width` characters long.
    void PadBehind(std::uint64_t start, int width);

    template <class Char>
    void WriteField(std::basic_string_view<Char> text, int width, unsigned flags);
    void WriteFieldA(std::string_view text, int width, unsigned flags);
    void WriteFieldW(std::wstring_view text, int width, unsigned flags);
    template <class Char>
    void WriteString(const Char* text, const FormatSpec& spec);

    void WriteInteger(std::uint64_t value, unsigned radix, int width, int precision, unsigned flags);
    void WriteFixed(double value, int width, int precision, unsigned flags);
    void WriteSize(std::int64_t bytes, int width, unsigned flags);
    void WriteBitRate(std::int64_t bytesPerSecond, int width, int precision, unsigned flags);

    void WriteIPv4(std::uint32_t address, int width, int precision, unsigned flags);
    void WriteIPv6(const std::uint8_t* address, int width, int precision, unsigned flags);
    void WriteSocketAddress(const SocketAddress* socket, int width, int precision, unsigned flags);

    void WriteUrlEncoded(std::string_view bytes);
    void WritePercentEncoded(std::string_view bytes);
    void WriteEscapedByte(char byte);
    void WriteDigest(const std::uint8_t* digest, unsigned flags);

    std::uint64_t written = 0;
    const std::uint64_t limit;
};

}  // namespace wexo
