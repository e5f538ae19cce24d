/*
 * Checks how translations reach the global StringTable, from a language file in a zip archive or
 * from an override text. An archive's file is matched by line number with the English one, whereas
 * an override alternates English and translated lines and yields a report of what did not match.
 * Both start from the built-in strings, which must be prepared first. The last test runs mutated
 * input through both ways.
 */
#include "contextmenu/Translations.h"

#include <gmock/gmock.h>

#include "contextmenu/Languages.h"
#include "contextmenu/TranslationText.h"
#include "support/Mutator.h"
#include "support/ZipBuilder.h"
#include "util/BuiltInStrings.h"

namespace wexo {
namespace {

using namespace support;
using namespace std::literals;
using testing::FieldsAre;

class TranslationsTest : public testing::Test {
protected:
    TranslationsTest()
    {
        // The tables are global and keep what an earlier test wrote, so they are filled anew here.
        PrepareBuiltInStrings();
        UseBuiltInStrings();
    }

    static std::string Override(std::wstring_view text)
    {
        OutputBuffer report;
        ApplyOverride(text, report);
        return {static_cast<const char*>(report.Data()), report.Size()};
    }
};

TEST_F(TranslationsTest, LanguagesAreListedSortedAndChosen)
{
    const std::string longName(40, 'L');
    ListLanguages(OpenedZip(BuildZip({{"english.txt"},
                                      {"\xC3\x89!de.txt"},
                                      {"Z!de.txt"},
                                      {"Swiss!deCH.txt"},
                                      {"None!"},
                                      {"Nought!.txt"},
                                      {longName + "!abcde"}})));
    // The letters after '!' are packed with the first in the lowest byte: "de" is 0x6564. A fifth
    // letter is added to the lowest byte again: for "abcde", 0x61 + 0x65 gives 0xC6. Sorting goes
    // by bytes, which puts the accented name behind Z.
    EXPECT_THAT(
        LanguageList,
        testing::ElementsAre(FieldsAre("English", 0, L""), FieldsAre(longName.substr(0, 31), 0x646362C6, testing::_),
                             FieldsAre("None", -1, L"None!"), FieldsAre("Nought", 0, L"Nought!.txt"),
                             FieldsAre("Swiss", 0x48436564, L"Swiss!deCH.txt"), FieldsAre("Z", 0x6564, L"Z!de.txt"),
                             FieldsAre("\xC3\x89", 0x6564, L"\u00C9!de.txt")));
    EXPECT_EQ(ChooseLanguage({0x48436564, 0x6564})->displayName, "Swiss");
    // No entry has the first code, so the second decides, and the first of two German files in the
    // list wins.
    EXPECT_EQ(ChooseLanguage({0x54416564, 0x6564})->displayName, "Z");
    EXPECT_EQ(ChooseLanguage({0x52467266, 0x7266}), nullptr);
}

TEST_F(TranslationsTest, Escapes)
{
    // Unescaping works in place and returns the length, since a double bar becomes a null inside
    // the text. A lone backslash at the end stays.
    for (auto [text, expected] : {std::pair(LR"(a\n\r\"\\)"s, L"a\n\r\"\\"s),
                                  {L"a|b|||c"s, L"a|b\0|c"s},
                                  {LR"(\||)"s, L"||"s},
                                  {L"a\\"s, L"a\\"s}})
        EXPECT_EQ(std::wstring(text.data(), UnescapeTranslation(text.data())), expected);
}

TEST_F(TranslationsTest, LinesPairUpByNumber)
{
    OpenedZip zip(BuildZip({
        {"ENGLISH.txt", "\xEF\xBB\xBFkB\r\n\r\nunknown\nMB*\nG\\B\nkB\n%APPSHORTNAME%\nShare with %APPNAME%\nTB\nPB"},
        {"ansi", "k\xE9\nskipped\n\n\n*\ra\\nb||cut\nagain\nall **\n%APPSHORTNAME% *\nlast\0\nunread"s},
    }));
    LoadTranslation(zip, L"missing");
    EXPECT_EQ(StringTable[StringKilobytes], L"kB");

    LoadTranslation(zip, L"ansi");
    EXPECT_THAT(std::vector(&StringTable[2], &StringTable[8]),
                testing::ElementsAre(L"a\nb", L"k\u00E9", L"", L"PB", L"last", L"all *"));
    EXPECT_EQ(StringTable.back(), L"all *") << "every entry with that English text";
    EXPECT_EQ(StringTable[StringShare], L"Wexo ");
}

TEST_F(TranslationsTest, AnOverrideIsTakenAsWrittenAndReported)
{
    StringTable[StringMegabytes] = L"from the archive";
    // Repeated English lines fill successive entries here: "one" and "two" go to different ones,
    // while the second kB finds none left and is reported. A "?" keeps the present text, and the
    // final GB lacks a translation and counts as not found.
    const std::string report = Override(
        L"\n\nShare with %APPNAME%\r\n%APPNAME%\\*\n"
        L"MB\n?\n"
        L"kB\nfirst\nkB\nsecond\n"
        L"%APPSHORTNAME%\none\n%APPSHORTNAME%\ntwo\n"
        L"*\nx\n"
        L"\u0141\\\\|\u0120\\r\\n||\nx\n"
        L"GB");
    EXPECT_EQ(StringTable[StringShare], L"%APPNAME%");
    EXPECT_THAT(std::vector(&StringTable[2], &StringTable[10]),
                testing::ElementsAre(L"GB", L"first", L"from the archive", L"PB", L"TB", L"one", L"two", L"Wexo"));
    // The report keeps the low byte of a character: U+0141 becomes 0x41, "A", and U+0120 a space.
    EXPECT_EQ(report,
              "*******\r\nList of unknown strings in the language file:\r\n*******\r\n"
              "kB\r\n*\r\nA\\| \\r\\n||*\r\n"
              "\r\n\r\n*******\r\nList of strings not found in the language file:\r\n*******\r\n"
              "B\r\nEB\r\nGB\r\nPB\r\nTB\r\nCancel receiving\r\nRemove from all devices\r\nRemove from this device\r\n"
              "Sync to this device\r\n");
}

TEST(DamagedInput, TranslationText)
{
    PrepareBuiltInStrings();
    UseBuiltInStrings();
    const std::vector<std::string> samples = {"\xEF\xBB\xBFkB\r\nk\xC3\xA9 *\r\nMB\n?\n",
                                              "Share with %APPNAME%\n%APPNAME%\\n||\\\\*\n\nGB\n\\"};
    ForEachMutation(samples, [](std::string_view bytes) {
        const HeapBlock<wchar_t> text = DecodeTranslationText(bytes);
        ApplyTranslation(text.get(), L"kB\nShare with %APPNAME%");
        OutputBuffer report;
        ApplyOverride(text.get(), report);
        // A double bar in damaged input must end a string, not leave a null within it.
        ASSERT_EQ((StringTable[StringKilobytes] + StringTable[StringShare]).find(L'\0'), std::wstring::npos);
    });
}

}  // namespace
}  // namespace wexo
