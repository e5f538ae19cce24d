/*
 * Checks text conversion, the current user's name and the built-in string table. The conversions
 * are compared on invalid, null and NUL-containing input, where the results are least obvious. The
 * string table is global state, filled by two calls in a fixed order.
 */
#include <gmock/gmock.h>

#include "util/BuiltInStrings.h"
#include "util/string/TextConversion.h"
#include "util/string/UserName.h"

#include "support/Redirect.h"

namespace wexo {
namespace {

using namespace std::literals;

TEST(TextConversion, Utf8ReplacesWhatIsInvalid)
{
    EXPECT_EQ(ToUtf8(L"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
    // Half a surrogate pair has no UTF-8 form and becomes U+FFFD. In the other direction a NUL
    // ends the text, so "more" is dropped.
    EXPECT_EQ(ToUtf8(L"\xD800"), "\xEF\xBF\xBD");
    EXPECT_EQ(ToUtf8(nullptr), "");
    EXPECT_EQ(FromUtf8("\xC3\xA9\xFF\0more"s), L"\u00E9\uFFFD");
}

TEST(TextConversion, MultiByteFallsBackToAnsi)
{
    std::size_t length = 99;
    // Null input gives null and leaves the length alone.
    EXPECT_EQ(MultiByteToWide(0, nullptr, 3, &length), nullptr);
    EXPECT_EQ(length, 99U);
    // All three bytes are converted and terminated, but the reported length ends at the first NUL.
    EXPECT_EQ(std::wstring(MultiByteToWide(0, "a\0bc", 3, &length).get(), 4), L"a\0b\0"s);
    EXPECT_EQ(length, 1U);
    EXPECT_STREQ(MultiByteToWide(0, "abc", 0).get(), L"");
    EXPECT_STREQ(MultiByteToWide(0, "Ren\xC3\xA9", kUpToNul).get(), L"Ren\u00E9");
    EXPECT_STREQ(MultiByteToWide(1251, "\xC1", 1).get(), L"\u0411");

    // A lone \xE9 is not valid UTF-8, so the ANSI code page decides, and only with the right one
    // is the next result certain.
    ASSERT_EQ(GetACP(), 1252U);
    EXPECT_STREQ(MultiByteToWide(0, "Ren\xE9", kUpToNul).get(), L"Ren\u00E9");
}

TEST(UserName, IsEmptyWhenItCannotBeRead)
{
    EXPECT_EQ(CurrentUserName(), support::UserName());
    // The real call still fills the buffer, but success is reported as failure, so the name in it
    // must be ignored.
    const auto tooLong = REDIRECT(GetUserNameW, [](auto real, auto... arguments) { return !real(arguments...); });
    EXPECT_EQ(CurrentUserName(), L"");
}

TEST(BuiltInStrings, FillTheTableWithTheNamesPutIn)
{
    PrepareBuiltInStrings();
    // UseBuiltInStrings must overwrite this. The built-in string keeps its placeholder, and the
    // table gets the name.
    StringTable[260] = L"translated";
    UseBuiltInStrings();
    EXPECT_EQ(BuiltInString(260), L"Share with %APPNAME%");
    EXPECT_EQ(StringTable[260], L"Share with Plendor Wexo");

    std::wstring text = L"%APPNAME%%APPSHORTNAME%%APPNAME% %appname% %APPNAME";
    SubstituteAppNames(text);
    EXPECT_EQ(text, L"Plendor WexoWexoPlendor Wexo %appname% %APPNAME");
    // A NUL ends each string, and \1 stands for a NUL inside one.
    EXPECT_THAT(SplitStoredStrings("a\1b\0\0c\0"sv), testing::ElementsAre(L"a\0b"s, L"", L"c"));
}

}  // namespace
}  // namespace wexo
