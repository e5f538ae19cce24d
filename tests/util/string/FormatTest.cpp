/*
 * Checks the project's own printf-like formatter, whose directives and flags differ from the C
 * library's in many places, so the tables are the reference for its behaviour. Most cases go
 * through Both, which runs the narrow and the wide engine on the same format and lets them confirm
 * each other. The rest covers what the two treat differently, the output limits, the reserved
 * directives that end the process, and the growing buffer underneath.
 */
#include "util/string/Format.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>

#include "fs/util/FileInfo.h"
#include "util/BuiltInStrings.h"
#include "util/string/OutputBuffer.h"
#include "util/string/strfmt.h"

namespace wexo {
namespace {

// The output of the narrow engine, provided that the wide one agrees.
template <class... Arguments>
std::string Both(const std::string& format, Arguments... arguments)
{
    // The arguments travel through a C-style variable list, so their types must fit the directives
    // exactly. ExpectCases therefore has its value type spelled out.
    const std::string narrow = FormatA(format.c_str(), arguments...);
    EXPECT_EQ(FormatW(FromUtf8(format).c_str(), arguments...), FromUtf8(narrow)) << format;
    return narrow;
}

template <class Value>
struct Case {
    const char* format;
    Value value;
    const char* expected;
};

template <class Value>
void ExpectCases(std::initializer_list<Case<Value>> cases)
{
    for (const auto& [format, value, expected] : cases)
        EXPECT_EQ(Both(format, value), expected) << format;
}

TEST(Format, Integers)
{
    // Zero padding wins over "-", and a width counts sign and prefix: "%#08d" turns -7 into
    // "-0x00007". "#" writes 0x for octal too. A precision of 101 is ignored. ":" sets a decimal
    // point that many digits from the right, so 12345 with 2 becomes 123.45.
    ExpectCases<int>({
        {"%d", INT_MIN, "-2147483648"},
        {"%u", -1, "4294967295"},
        {"%lx", -1, "ffffffff"},
        {"%X", 255, "FF"},
        {"%b", 5, "101"},
        {"%#x", 255, "0xff"},
        {"%#o", 8, "0x10"},
        {"%5i|", 42, "   42|"},
        {"%-5d|", 42, "42   |"},
        {"%-05d", 42, "00042"},
        {"%#08d", -7, "-0x00007"},
        {"% d", 5, " 5"},
        {"% +d", 5, "+5"},
        {"%+u", 5, "5"},
        {"%.3d", 7, "007"},
        {"%.0d", 0, "0"},
        {"%.d", 7, "7"},
        {"%.101d", 7, "7"},
        {"%:.2d", 12345, "123.45"},
        {"%:.2d", -5, "-0.05"},
        {"%:.0d", 12, "12."},
        {"%:d", 12, "12"},
    });
    // These directives must take 64 bits: 2^32 read as 32 bits would print 0.
    ExpectCases<std::int64_t>({
        {"%Ld", INT64_MIN, "-9223372036854775808"},
        {"%Lu", -1, "18446744073709551615"},
        {"%t", 1LL << 32, "4294967296"},
        {"%lz", 1LL << 32, "4294967296"},
    });
    // A negative width argument pads on the right, to six characters here, and a negative
    // precision counts as none.
    EXPECT_EQ(Both("%*d|%.*d", -6, 42, -3, 7), "42    |7");
    EXPECT_EQ(Both("%:p", reinterpret_cast<void*>(0x1234)), "0x" + std::string(2 * sizeof(void*) - 4, '0') + "1234");
}

TEST(Format, Text)
{
    // "%05c" pads with blanks in spite of the zero, and an empty string gets no padding at all.
    EXPECT_EQ(FormatA("%5s|%-5S|%.2s|%05c|%5s|", "ab", L"cd", "efg", 'h', ""), "   ab|cd   |ef|    h||");
    // "%S" takes the other character width and converts one unit at a time without a code page.
    // Too large a value loses its upper bits: 0x14E2D becomes U+4E2D here, and U+4E2D becomes the
    // byte 2D below.
    EXPECT_EQ(FormatW(L"%s %S %c", L"\u4E2D", "\xE9", 0x14E2D), L"\u4E2D \u00E9 \u4E2D");
    EXPECT_EQ(FormatA("%S", L"\u00E9\u4E2D"), "\xE9\x2D");
    // The text put in for a null pointer obeys the precision like any other. An address that
    // cannot be read must give <ERROR> and not a crash.
    EXPECT_EQ(Both("%s %.3S %s", nullptr, nullptr, reinterpret_cast<void*>(0x1234)), "<NULL> <NU <ERROR>");
    EXPECT_EQ(Both("a%cb", 0), "a");

    char bytes[8];
    // "%m" takes its length from the precision and so copies the NUL too. Without a precision it
    // writes nothing.
    EXPECT_EQ(FormatToBufferA(bytes, sizeof bytes, "%4.3m%m", "a\0b", "unread"), 4);
    EXPECT_EQ(std::string(bytes, 4), std::string(" a\0b", 4));
}

TEST(Format, OddFormats)
{
    // The unknown "%q" vanishes without using up an argument, so 7 still reaches "%d".
    EXPECT_EQ(Both("100%% %q%d", 7), "100% 7");
    for (const char* unfinished : {"a%", "a%-0", "a%12.3L"})
        EXPECT_EQ(Both(unfinished), "a");
    EXPECT_EQ(FormatW(L"%\u0164%d", 7), L"7") << "U+0164 is not 'd'";
}

TEST(Format, FixedPoint)
{
    // Digits are rounded, except that a precision of 0 cuts 3.7 to "3." and keeps the point.
    // Padding goes to the right as blanks, even with a zero flag. 1e19 is beyond the signed 64-bit
    // range and is refused like NAN.
    ExpectCases<double>({
        {"%f", 3.14159, "3.141590"},
        {"%.1f", 0.96, "1.0"},
        {"%f", -0.5, "-0.500000"},
        {"%.2f", 1.001, "1.00"},
        {"%4.0f|", 3.7, "3.  |"},
        {"%+010.1f|", 2.5, "+2.5      |"},
        {"%.22f", 0.5, "0.5000000000000000000000"},
        {"%f", 1e19, "<ERROR>"},
        {"%f", NAN, "<ERROR>"},
        {"%f", -INFINITY, "<ERROR>"},
    });
}

TEST(Format, SizesAndRates)
{
    // Units come from this global table, so with an empty one the number stands alone. The two
    // calls below fill it for the remaining cases.
    StringTable = {};
    EXPECT_EQ(Both("%Z", std::size_t{1536}), "1.5 ");

    PrepareBuiltInStrings();
    UseBuiltInStrings();
    // "%Z" cuts after one decimal, so 1023 bytes are 0.9 kB, while "%#Z" keeps about three
    // significant digits. "%Y" counts bits: 1500 bytes are 12000 bits, or 11.72 Kb. Its largest
    // unit is Gb, hence the long number for 2^62 bytes.
    ExpectCases<std::size_t>({
        {"%Z", 0, "0.0 kB"},
        {"%#Z", 0, "0.0 kB"},
        {"%Z", 1023, "0.9 kB"},
        {"%#Z", 1536, "1.50 kB"},
        {"%Z", (1 << 20) - 1, "1023.9 kB"},
        {"%+9Z|", 1 << 20, "+1.0 MB  |"},
        {"%#Z", 10485760, "10.0 MB"},
        {"%#Z", 524288000, "500 MB"},
        {"%Z", 3U << 30, "3.0 GB"},
        {"%7Y|", 1500, "11 Kb  |"},
        {"%.2Y", 1500, "11.72 Kb"},
        {"%Y", 1000000, "7.6 Mb"},
        {"%Y", 2000000, "15 Mb"},
        {"%Y", 200000000, "1.49 Gb"},
        {"%Y", 2000000000, "14.9 Gb"},
#ifdef _WIN64
        {"%Z", 1ULL << 40, "1.0 TB"},
        {"%Z", 1ULL << 55, "32.0 PB"},
        {"%#Z", 1ULL << 56, "0.06 EB"},
        {"%Z", 1ULL << 62, "4.0 EB"},
        {"%Y", 1ULL << 62, "34359738368.0 Gb"},
#endif
    });
}

TEST(Format, Addresses)
{
    // With a zero flag, a width of up to three also pads the single numbers, while the whole
    // address is padded on the right. "%.2I" asks for two digits in each number.
    ExpectCases<std::uint32_t>({
        {"%#:I", 0x01020304, "1.2.3.4"},
        {"%10I|", 0xFF020304, "255.2.3.4 |"},
        {"%03I", 0x01020304, "001.002.003.004"},
        {"%0I", 0x01020304, "1.2.3.4"},
        {"%-017I|", 0x01020304, "001.002.003.004  |"},
        {"%.2I", 0x01020304, "01.02.03.04"},
    });

    // A mapped address prints as plain IPv4. The nines in the third one must not appear, because
    // an IPv4 address sits in the last four bytes.
    const SocketAddress loopback{23, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 80};
    const SocketAddress mapped{23, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 10, 0, 0, 7}, 443};
    const SocketAddress plain{2, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 10, 0, 0, 8}, 1};
    ExpectCases<const void*>({
        {"%10A|", &loopback, "[::1]:80  |"},
        {"%a", &loopback, "::1"},
        {"%-0A", &mapped, "10.0.0.7:443"},
        {"%a", &plain, "10.0.0.8"},
        {"%5V", loopback.address.data(), "  ::1"},
        {"%.2V", loopback.address.data(), "::"},
        {"%A", nullptr, "<ERROR>"},
        {"%V", nullptr, "<ERROR>"},
    });
}

TEST(Format, BytesAndObjects)
{
    const WexoFileInfo::FileID id(1, 42);
    const char* digest = "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\xAA\xBB\xCC\xDD\xEE\xFF\x10\x11\x12\x13";
    ExpectCases<const void*>({
        {"%U", "a b/c-._~\xE9", "a%20b/c-._~%e9"},
        {"%9e", "AB", "%41%42"},
        {"%.3U", "a\0bc", "a%00b"},
        {"%.2U", nullptr, "%3cN"},
        {"%h", digest, "00010203040506070809aabbccddeeff10111213"},
        {"%H", digest, "00010203040506070809AABBCCDDEEFF10111213"},
        {"%H", nullptr, ""},
        {"%O", nullptr, ""},
        {"%9O", static_cast<const StringSerializable*>(&id), "1:42"},
    });
}

TEST(Format, StopsAtTheLimit)
{
    wchar_t buffer[] = L"#######";
    // A size of 0 leaves no room even for the terminator, so the buffer stays as it is. With 5,
    // four characters and the terminator are written and nothing behind them.
    EXPECT_EQ(FormatToBufferW(buffer, 0, L"abc"), 0);
    EXPECT_STREQ(buffer, L"#######");
    EXPECT_EQ(FormatToBufferW(buffer, 5, L"a%s%B", L"bcdefg"), 4) << "and the reserved directive is not reached";
    EXPECT_EQ(std::wstring(buffer, 7), std::wstring(L"abcd\0##", 7));
    // The allocating functions stop at 0x100000 characters.
    EXPECT_EQ(FormatW(L"%s", std::wstring(2'000'000, L'x').c_str()).size(), 0x100000U);
}

TEST(Format, SurvivesAbsurdWidthsAndPrecisions)
{
    for (const std::string spec : {"%99999999999999999999", "%-2147483647", "%02147483647", "%.99999999999", "%#+:.100",
                                   "%:.99", "%+2147483647.2147483647"}) {
        char buffer[300];
        const auto run = [&](const char* directive, auto value) {
            EXPECT_LT(FormatToBufferA(buffer, sizeof buffer, (spec + directive).c_str(), value), 300);
        };
        run("Ld", INT64_MIN);
        run("Lb", UINT64_MAX);
        run("f", 0.999);
        run("I", 1);
        // "%Y" counts bits, and eight times these sizes does not fit into std::size_t.
        for (const std::size_t size : {SIZE_MAX, SIZE_MAX / 2, SIZE_MAX / 2 + 1}) {
            run("Z", size);
            run("Y", size);
        }
    }
    // The width INT_MIN has no positive counterpart in an int. The padding still ends at the
    // general limit.
    EXPECT_EQ(FormatA("%*d", INT_MIN, 1).size(), 0x100000U);
}

TEST(FormatDeathTest, ReservedDirectivesStopTheProcess)
{
    // The statement runs in a child process, which has to die with this pattern in its error
    // output.
    EXPECT_DEATH(std::ignore = FormatA("%B"), "\nassert failed util/string/strfmt:691 \\(50397185\\)\n");
    EXPECT_DEATH(std::ignore = FormatW(L"%D"), "strfmt:697 ");
}

TEST(OutputBuffer, GrowsByDoublingAndKeepsItsContent)
{
    OutputBuffer buffer;
    std::wstring all;
    // Capacity counts characters: 3 + 13 fill the first 16 exactly, one more doubles them to 32,
    // and 117 is more than another doubling gives, so it is taken as it is.
    for (const auto& [count, capacity] : {std::pair(3U, 16U), {13, 16}, {1, 32}, {100, 117}}) {
        const std::wstring piece(count, static_cast<wchar_t>(count));
        buffer.Append(piece.data(), count, 2);
        all += piece;
        EXPECT_EQ(buffer.Capacity(), capacity);
    }
    // The refused request must leave the buffer intact, as the next line still finds all the text.
    // After that the buffer is empty, and detaching again gives an empty string, not null.
    EXPECT_THROW(std::ignore = buffer.Extend(SIZE_MAX / 2, 2), std::bad_alloc);
    EXPECT_EQ(buffer.DetachW().get(), all);
    EXPECT_STREQ(buffer.DetachW().get(), L"");
}

}  // namespace
}  // namespace wexo
