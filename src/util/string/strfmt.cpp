#include "util/string/strfmt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <utility>

#include "core/StdAfx.h"
#include "util/StringTable.h"
#include "util/string/StringSerializable.h"

#include <ws2tcpip.h>

namespace wexo {
namespace {

constexpr char kSource[] = "util/string/strfmt";
constexpr InvariantCheck kFillCountNotNegative{kSource, 125};
constexpr InvariantCheck kUrlEncodingFits{kSource, 490};
constexpr InvariantCheck kPercentEncodingFits{kSource, 519};
constexpr InvariantCheck kReservedDirectiveB{kSource, 691};
constexpr InvariantCheck kReservedDirectiveD{kSource, 697};

constexpr char kNullText[] = "<NULL>";
constexpr char kErrorText[] = "<ERROR>";
constexpr std::string_view kUpperDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kLowerDigits = "0123456789abcdefghijklmnopqrstuvwxyz";

constexpr unsigned kSignFlags = FlagPlus | FlagBlank;
constexpr std::size_t kMostEncodedBytes = INT_MAX / 3;

// The text before the NUL, without reading more than `precision` characters.
template <class Char>
std::basic_string_view<Char> TextUpTo(const Char* text, int precision)
{
    if (precision == kNotGiven)
        return text;
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(precision) && text[length] != 0)
        ++length;
    return {text, length};
}

// Exactly `precision` bytes, or the text before the NUL when there is no precision.
std::string_view BytesOf(const char* bytes, int precision)
{
    if (!bytes)
        return TextUpTo(kNullText, precision);
    return precision == kNotGiven ? bytes : std::string_view(bytes, static_cast<std::size_t>(precision));
}

std::uint64_t TakeUnsigned(const FormatSpec& spec, va_list& arguments)
{
    return spec.length == 'L' ? va_arg(arguments, std::uint64_t) : va_arg(arguments, std::uint32_t);
}

std::uint64_t TakeSigned(const FormatSpec& spec, va_list& arguments)
{
    return static_cast<std::uint64_t>(spec.length == 'L' ? va_arg(arguments, std::int64_t) : va_arg(arguments, int));
}

std::int64_t TakeSize(va_list& arguments)
{
    return static_cast<std::int64_t>(va_arg(arguments, std::size_t));
}

std::uint32_t ReadBigEndian(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::string_view SignOf(bool negative, unsigned flags)
{
    if (negative)
        return "-";
    if (flags & FlagPlus)
        return "+";
    return (flags & FlagBlank) ? " " : "";
}

// The digits of an integer, with the leading zeros or the point that the precision asks for.
class Digits {
public:
    Digits(std::uint64_t magnitude, unsigned radix, int precision, unsigned flags)
    {
        const std::string_view table = (flags & FlagUpperCase) ? kUpperDigits : kLowerDigits;
        const auto prependDigit = [&] {
            buffer[--start] = table[static_cast<std::size_t>(magnitude % radix)];
            magnitude /= radix;
        };

        int leastDigits = precision <= kCapacity ? precision : 1;
        if ((flags & FlagFixedPoint) && precision != kNotGiven) {
            for (int decimals = std::min(precision, kCapacity - 2); decimals > 0; --decimals)
                prependDigit();
            buffer[--start] = '.';
            leastDigits = 1;
        }
        do
            prependDigit();
        while (--leastDigits > 0 || magnitude != 0);
    }

    [[nodiscard]] std::string_view Text() const { return {buffer.data() + start, buffer.size() - start}; }

private:
    static constexpr int kCapacity = 100;
    std::array<char, kCapacity> buffer{};
    std::size_t start = kCapacity;
};

struct ScaledSize {
    std::int64_t hundredths;
    StringIndex unit;
};

ScaledSize ScaleSize(std::int64_t bytes)
{
    struct Unit {
        std::int64_t below;
        int shift;
        StringIndex name;
    };
    static constexpr Unit kUnits[] = {
        {100LL << 20, 10, StringKilobytes}, {100LL << 30, 20, StringMegabytes}, {100LL << 40, 30, StringGigabytes},
        {100LL << 50, 40, StringTerabytes}, {1LL << 62, 50, StringPetabytes},
    };

    std::int64_t hundredths = 0;
    if (__builtin_mul_overflow(bytes, 100, &hundredths))
        return {((bytes >> 10) * 100) >> 50, StringExabytes};
    for (const Unit& unit : kUnits) {
        if (hundredths < unit.below)
            return {hundredths >> unit.shift, unit.name};
    }
    return {hundredths >> 60, StringExabytes};
}

bool IsIPv4(const SocketAddress& socket)
{
    constexpr std::array<std::uint8_t, 12> kMappedPrefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    return socket.family == AF_INET || std::equal(kMappedPrefix.begin(), kMappedPrefix.end(), socket.address.begin());
}

bool IsSafeInUrl(char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           std::string_view("-./_~").find(byte) != std::string_view::npos;
}

}  // namespace

// ---- The run ----

void FormatEngine::RunA(const char* format, va_list arguments)
{
    Run(format, arguments);
}

void FormatEngine::RunW(const wchar_t* format, va_list arguments)
{
    Run(format, arguments);
}

template <class Char>
void FormatEngine::Run(const Char* format, va_list& arguments)
{
    while (written < limit) {
        const Char* literal = format;
        while (*format != 0 && *format != '%')
            ++format;
        Write(std::basic_string_view<Char>(literal, format));

        FormatSpec spec;
        if (!ParseFormatSpec(format, arguments, spec) || spec.directive == 0)
            return;
        ++format;
        if (!WriteDirective(spec, arguments))
            WriteTextDirective<Char>(spec, arguments);
    }
}

bool FormatEngine::WriteDirective(const FormatSpec& spec, va_list& arguments)
{
    const auto [flags, width, precision, length, directive] = spec;
    switch (directive) {
    case '%': Write("%"); break;
    case 'd':
    case 'i': WriteInteger(TakeSigned(spec, arguments), 10, width, precision, flags | FlagSigned); break;
    case 'u': WriteInteger(TakeUnsigned(spec, arguments), 10, width, precision, flags); break;
    case 'x': WriteInteger(TakeUnsigned(spec, arguments), 16, width, precision, flags); break;
    case 'X': WriteInteger(TakeUnsigned(spec, arguments), 16, width, precision, flags | FlagUpperCase); break;
    case 'o': WriteInteger(TakeUnsigned(spec, arguments), 8, width, precision, flags); break;
    case 'b': WriteInteger(TakeUnsigned(spec, arguments), 2, width, precision, flags); break;
    case 't':
    case 'z': WriteInteger(va_arg(arguments, std::uint64_t), 10, width, precision, flags); break;
    case 'p':
        WriteInteger(reinterpret_cast<std::uintptr_t>(va_arg(arguments, const void*)), 16, width,
                     precision == kNotGiven ? int{2 * sizeof(void*)} : precision,
                     (flags & (FlagLeft | FlagZeroPad)) | FlagPrefix);
        break;
    case 'f': WriteFixed(va_arg(arguments, double), width, precision, flags); break;
    case 'Z': WriteSize(TakeSize(arguments), width, flags); break;
    case 'Y': WriteBitRate(TakeSize(arguments), width, precision, flags); break;
    case 'I': WriteIPv4(static_cast<std::uint32_t>(TakeUnsigned(spec, arguments)), width, precision, flags); break;
    case 'V': WriteIPv6(va_arg(arguments, const std::uint8_t*), width, precision, flags); break;
    case 'a': WriteSocketAddress(va_arg(arguments, const SocketAddress*), width, precision, 0); break;
    case 'A': WriteSocketAddress(va_arg(arguments, const SocketAddress*), width, precision, FlagWithPort); break;
    case 'm': WriteFieldA(BytesOf(va_arg(arguments, const char*), std::max(precision, 0)), width, flags); break;
    case 'U': WriteUrlEncoded(BytesOf(va_arg(arguments, const char*), precision)); break;
    case 'e': WritePercentEncoded(BytesOf(va_arg(arguments, const char*), precision)); break;
    case 'H': WriteDigest(va_arg(arguments, const std::uint8_t*), FlagUpperCase); break;
    case 'h': WriteDigest(va_arg(arguments, const std::uint8_t*), 0); break;
    case 'O':
        if (const auto* object = va_arg(arguments, const StringSerializable*))
            Write(object->ToString());
        break;
    case 'B': InvariantFailed(kReservedDirectiveB);
    case 'D': InvariantFailed(kReservedDirectiveD);
    default: return false;
    }
    return true;
}

template <class Char>
void FormatEngine::WriteTextDirective(const FormatSpec& spec, va_list& arguments)
{
    using OtherChar = std::conditional_t<std::is_same_v<Char, char>, wchar_t, char>;

    if (spec.directive == 's') {  // NOLINT(bugprone-branch-clone): the branches take different types
        WriteString(va_arg(arguments, const Char*), spec);
    } else if (spec.directive == 'S') {
        WriteString(va_arg(arguments, const OtherChar*), spec);
    } else if (spec.directive == 'c') {
        const auto character = static_cast<Char>(va_arg(arguments, int));
        WriteField<Char>({&character, 1}, spec.width, spec.flags);
    }
}

// ---- Text and padding ----

std::size_t FormatEngine::CutToRoom(std::size_t count) const noexcept
{
    return static_cast<std::size_t>(std::min<std::uint64_t>(count, limit - written));
}

void FormatEngine::Write(std::string_view text)
{
    text = text.substr(0, CutToRoom(text.size()));
    Deliver(text);
    written += text.size();
}

void FormatEngine::Write(std::wstring_view text)
{
    text = text.substr(0, CutToRoom(text.size()));
    Deliver(text);
    written += text.size();
}

void FormatEngine::Fill(char character, int count)
{
    CheckInvariant(count >= 0, kFillCountNotNegative);

    std::array<char, 64> piece{};
    piece.fill(character);
    for (std::size_t left = CutToRoom(static_cast<std::size_t>(count)); left > 0;) {
        const std::size_t length = std::min(left, piece.size());
        Write({piece.data(), length});
        left -= length;
    }
}

void FormatEngine::PadBehind(std::uint64_t start, int width)
{
    if (std::cmp_greater(width, written - start))
        Fill(' ', width - static_cast<int>(written - start));
}

template <class Char>
void FormatEngine::WriteField(std::basic_string_view<Char> text, int width, unsigned flags)
{
    const std::size_t length = CutToRoom(text.size());
    if (length == 0)
        return;  // unlike printf, an empty text is not padded

    const int pad = std::cmp_greater(width, length) ? width - static_cast<int>(length) : 0;
    Fill(' ', (flags & FlagLeft) ? 0 : pad);
    Write(text);
    Fill(' ', (flags & FlagLeft) ? pad : 0);
}

void FormatEngine::WriteFieldA(std::string_view text, int width, unsigned flags)
{
    WriteField(text, width, flags);
}

void FormatEngine::WriteFieldW(std::wstring_view text, int width, unsigned flags)
{
    WriteField(text, width, flags);
}

template <class Char>
void FormatEngine::WriteString(const Char* text, const FormatSpec& spec)
{
    // Windows never maps the first 64 KiB: such a "pointer" is a number that was passed by mistake.
    constexpr std::uintptr_t kLowestAddress = 0x10000;

    if (reinterpret_cast<std::uintptr_t>(text) < kLowestAddress)
        WriteFieldA(TextUpTo(text ? kErrorText : kNullText, spec.precision), spec.width, spec.flags);
    else if constexpr (std::is_same_v<Char, char>)
        WriteFieldA(TextUpTo(text, spec.precision), spec.width, spec.flags);
    else
        WriteFieldW(TextUpTo(text, spec.precision), spec.width, spec.flags);
}

// ---- Numbers ----

void FormatEngine::WriteInteger(std::uint64_t value, unsigned radix, int width, int precision, unsigned flags)
{
    if (radix < 2 || radix > kLowerDigits.size())
        return;

    const bool negative = (flags & FlagSigned) && static_cast<std::int64_t>(value) < 0;
    const std::string_view sign = (flags & FlagSigned) ? SignOf(negative, flags) : "";
    const std::string_view prefix = (flags & FlagPrefix) ? "0x" : "";
    const Digits digits(negative ? 0 - value : value, radix, precision, flags);
    const int pad = std::max(width - static_cast<int>(sign.size() + prefix.size() + digits.Text().size()), 0);

    const std::uint64_t start = written;
    if (!(flags & (FlagLeft | FlagZeroPad)))
        Fill(' ', pad);
    Write(sign);
    Write(prefix);
    if (flags & FlagZeroPad)  // wins over '-'
        Fill('0', pad);
    Write(digits.Text());
    PadBehind(start, width);
}

void FormatEngine::WriteFixed(double value, int width, int precision, unsigned flags)
{
    constexpr int kDefaultDecimals = 6;
    constexpr int kMostComputedDecimals = 19;  // what 64 bits hold; any further ones are zeros

    const std::uint64_t start = written;
    const double magnitude = std::fabs(value);
    if (std::isnan(value) || magnitude >= 0x1p63) {
        Write(kErrorText);
        PadBehind(start, width);
        return;
    }

    const int decimals = precision == kNotGiven ? kDefaultDecimals : precision;
    const int computed = std::min(decimals, kMostComputedDecimals);
    auto whole = static_cast<std::uint64_t>(magnitude);
    double scaled = magnitude - static_cast<double>(whole);
    std::uint64_t one = 1;
    for (int i = 0; i < computed; ++i) {
        scaled *= 10;
        one *= 10;
    }
    auto fraction = static_cast<std::uint64_t>(std::floor(scaled + 0.5));
    if (decimals > 0 && fraction >= one) {  // without decimals the number is cut, not rounded
        ++whole;
        fraction = 0;
    }

    Write(SignOf(value < 0, flags));
    WriteInteger(whole, 10, 0, kNotGiven, 0);
    if (decimals > 0 || !(flags & FlagNoBarePoint))
        Write(".");
    if (decimals > 0) {
        WriteInteger(fraction, 10, 0, computed, 0);
        Fill('0', decimals - computed);
    }
    PadBehind(start, width);
}

void FormatEngine::WriteSize(std::int64_t bytes, int width, unsigned flags)
{
    const auto [hundredths, unit] = ScaleSize(bytes);

    // '#' asks for three significant digits.
    int decimals = 1;
    if ((flags & FlagPrefix) && hundredths != 0)
        decimals = hundredths >= 10000 ? 0 : hundredths >= 1000 ? 1 : 2;
    const std::int64_t number = decimals == 0 ? hundredths / 100 : decimals == 1 ? hundredths / 10 : hundredths;

    const std::uint64_t start = written;
    WriteInteger(static_cast<std::uint64_t>(number), 10, 0, decimals,
                 (flags & kSignFlags) | FlagSigned | (decimals > 0 ? FlagFixedPoint : 0U));
    Write(" ");
    Write(StringTable[unit]);
    PadBehind(start, width);
}

void FormatEngine::WriteBitRate(std::int64_t bytesPerSecond, int width, int precision, unsigned flags)
{
    struct Unit {
        double below;
        const wchar_t* name;
        double divisor;
        int decimals;
    };
    static constexpr Unit kUnits[] = {
        {0x1p20, L"Kb", 0x1p10, 0},      {10 * 0x1p20, L"Mb", 0x1p20, 1}, {0x1p30, L"Mb", 0x1p20, 0},
        {10 * 0x1p30, L"Gb", 0x1p30, 2}, {HUGE_VAL, L"Gb", 0x1p30, 1},
    };

    const double bits = static_cast<double>(bytesPerSecond) * 8;
    const Unit& unit = *std::ranges::find_if(kUnits, [bits](const Unit& candidate) { return bits < candidate.below; });

    const std::uint64_t start = written;
    WriteFixed(bits / unit.divisor, 0, precision == kNotGiven ? unit.decimals : precision, flags | FlagNoBarePoint);
    Write(" ");
    Write(unit.name);
    PadBehind(start, width);
}

// ---- Addresses ----

void FormatEngine::WriteIPv4(std::uint32_t address, int width, int precision, unsigned flags)
{
    // With '0' the width is that of each octet, unless '-' gives it back to the whole address.
    int octetWidth = 0;
    if ((flags & FlagZeroPad) && (flags & FlagLeft) && width != 0)
        octetWidth = 3;
    else if (flags & FlagZeroPad)
        octetWidth = std::exchange(width, 0);

    const std::uint64_t start = written;
    for (int shift = 24; shift >= 0; shift -= 8) {
        WriteInteger((address >> shift) & 0xFF, 10, octetWidth, precision, FlagZeroPad);
        if (shift != 0)
            Write(".");
    }
    PadBehind(start, width);
}

void FormatEngine::WriteIPv6(const std::uint8_t* address, int width, int precision, unsigned flags)
{
    std::array<char, 40> text{};
    const bool converted = address && inet_ntop(AF_INET6, address, text.data(), text.size());
    WriteFieldA(TextUpTo(converted ? text.data() : kErrorText, precision), width, flags);
}

void FormatEngine::WriteSocketAddress(const SocketAddress* socket, int width, int precision, unsigned flags)
{
    const bool withPort = socket && (flags & FlagWithPort);
    const std::uint64_t start = written;
    if (!socket) {
        Write(kErrorText);
    } else if (IsIPv4(*socket)) {
        WriteIPv4(ReadBigEndian(&socket->address[12]), 0, precision, 0);
    } else {
        Write(withPort ? "[" : "");
        WriteIPv6(socket->address.data(), 0, precision, 0);
        Write(withPort ? "]" : "");
    }
    if (withPort) {
        Write(":");
        WriteInteger(socket->port, 10, 0, precision, 0);
    }
    PadBehind(start, width);
}

// ---- Bytes ----

void FormatEngine::WriteUrlEncoded(std::string_view bytes)
{
    bytes = bytes.substr(0, CutToRoom(bytes.size()));
    CheckInvariant(bytes.size() <= kMostEncodedBytes, kUrlEncodingFits);
    for (const char& byte : bytes) {
        if (IsSafeInUrl(byte))
            Write({&byte, 1});
        else
            WriteEscapedByte(byte);
    }
}

void FormatEngine::WritePercentEncoded(std::string_view bytes)
{
    bytes = bytes.substr(0, CutToRoom(bytes.size()));
    CheckInvariant(bytes.size() <= kMostEncodedBytes, kPercentEncodingFits);
    for (const char byte : bytes)
        WriteEscapedByte(byte);
}

void FormatEngine::WriteEscapedByte(char byte)
{
    Write("%");
    WriteInteger(static_cast<std::uint8_t>(byte), 16, 0, 2, 0);
}

void FormatEngine::WriteDigest(const std::uint8_t* digest, unsigned flags)
{
    constexpr std::size_t kDigestSize = 20;

    for (std::size_t offset = 0; digest && offset < kDigestSize; offset += 4)
        WriteInteger(ReadBigEndian(digest + offset), 16, 0, 8, flags);
}

}  // namespace wexo
