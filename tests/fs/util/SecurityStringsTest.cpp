/*
 * Checks the conversion of security descriptors to comparable text, in which account aliases
 * become numeric SIDs and inherited entries become explicit or are dropped. The string functions
 * are called directly, while ReadSecurityStrings gets its descriptor from FilesHave, which
 * replaces GetSecurityInfo, so a null handle will do. The redirection must therefore be kept in a
 * variable until the reading is over.
 */
#include "fs/util/SecurityStrings.h"

#include <gmock/gmock.h>

#include <regex>

#include "support/Mutator.h"
#include "support/Redirect.h"

#include <aclapi.h>
#include <sddl.h>

namespace wexo {
namespace {

using testing::FieldsAre;

// Makes every file appear to have this descriptor.
support::Redirection FilesHave(const wchar_t* sddl)
{
    return REDIRECT(GetSecurityInfo, [sddl](auto, auto, auto, auto, auto, auto, auto, auto, PSECURITY_DESCRIPTOR* out) {
        EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, out, nullptr));
        // GetSecurityInfo reports through its return value, so a reader that asked GetLastError
        // would take this success for a failure.
        SetLastError(ERROR_GEN_FAILURE);  // stale
        return DWORD{ERROR_SUCCESS};
    });
}

TEST(SecurityStrings, AccountsBecomeNumeric)
{
    EXPECT_EQ(NormalizeOwnerOrGroup(L"O:BA"), L"O:S-1-5-32-544");
    EXPECT_EQ(NormalizeOwnerOrGroup(L"G:XY"), L"G:XY");
    EXPECT_EQ(NormalizeOwnerOrGroup(L""), L"");

    // WD stands here both as a right and as an account, and only the account in the last field may
    // become S-1-1-0.
    std::wstring sddl = L"D:(A;;WD;;;WD)(A;;FA;;;S-1-5-18)(D;;FR;;;BA)(A;;FR;;;BA)";
    EXPECT_TRUE(ExpandSidAliases(sddl));
    EXPECT_EQ(sddl, L"D:(A;;WD;;;S-1-1-0)(A;;FA;;;S-1-5-18)(D;;FR;;;S-1-5-32-544)(A;;FR;;;S-1-5-32-544)");

    sddl = L"D:(nonsense;;FA;;;BA)";
    EXPECT_FALSE(ExpandSidAliases(sddl));
    EXPECT_EQ(sddl, L"D:(nonsense;;FA;;;BA)");
}

TEST(SecurityStrings, AliasesAreWhatThePatternCaptures)
{
    // Five fields ended by semicolons, then capitals up to a semicolon or bracket. The first
    // sample gives BA and an empty text, while S-1-5-18 is passed over because of its hyphens and
    // digits.
    const std::wregex pattern(LR"(\((?:[^;]*;){5}([A-Z]*)[;\)])");
    const std::vector<std::wstring> samples = {L"D:(A;;FA;;;BA)(A;;FA;;;S-1-5-18)(A;;FA;;;)", L"(XA;;FA;;;WD;(a))"};
    support::ForEachMutation(samples, [&](std::wstring_view view) {
        const std::wstring text(view);
        const std::vector<std::wstring> expected(std::wsregex_token_iterator(text.begin(), text.end(), pattern, 1), {});
        ASSERT_EQ(ExtractSidAliases(view), expected) << text;
    });
}

TEST(SecurityStrings, InheritedEntriesBecomeExplicitUnlessCovered)
{
    // An inherited entry goes if an explicit one, before or after it, has the same type, flags,
    // rights and account. Otherwise it stays and only loses ID: in the third row FR for WD is kept
    // although FA for WD is there.
    const std::pair<std::wstring, const wchar_t*> cases[] = {
        {L"D:AI(A;;FA;;;SY)(A;ID;FA;;;SY)", L"D:AI(A;;FA;;;S-1-5-18)"},
        {L"D:(A;ID;FA;;;SY)(A;ID;FR;;;WD)(A;;FA;;;SY)(A;;FR;;;WD)", L"D:(A;;FA;;;S-1-5-18)(A;;FR;;;S-1-1-0)"},
        {L"D:(A;;FA;;;WD)(A;ID;FR;;;WD)(D;ID;FA;;;WD)(A;OIID;FA;;;WD)(A;ID;FA;;;SY)",
         L"D:(A;;FA;;;S-1-1-0)(A;;FR;;;S-1-1-0)(D;;FA;;;S-1-1-0)(A;OI;FA;;;S-1-1-0)(A;;FA;;;S-1-5-18)"},
        {L"D:(AU;;FA;;;WD)(AU;ID;FA;;;WD)(AU;ID;FA;;;SY)", L"D:(AU;;FA;;;S-1-1-0)(AU;;FA;;;S-1-5-18)"},
        {L"O:BA", L"O:BA"},
    };
    for (auto [sddl, expected] : cases) {
        EXPECT_TRUE(NormalizeDaclString(sddl));
        EXPECT_EQ(sddl, expected);
    }
    std::wstring nonsense = L"D:(";
    EXPECT_FALSE(NormalizeDaclString(nonsense));
}

TEST(SecurityStrings, ReadingFiltersEntriesAndFlags)
{
    const auto files = FilesHave(L"O:BAG:SYD:(A;OICINP;FA;;;WD)(A;ID;FR;;;SY)(A;NPIO;FR;;;WD)");
    SecurityStrings texts;
    EXPECT_EQ(ReadSecurityStrings(nullptr, texts, InheritFlags::Clear, InheritedAces::Drop), 0U);
    // The ID entry is dropped, and OI, CI and NP are cleared while IO stays.
    EXPECT_THAT(texts, FieldsAre(L"O:S-1-5-32-544", L"G:S-1-5-18", L"D:(A;;FA;;;S-1-1-0)(A;IO;FR;;;S-1-1-0)"));
    EXPECT_EQ(ReadSecurityStrings(nullptr, texts, InheritFlags::Keep, InheritedAces::Keep), 0U);
    EXPECT_EQ(texts.dacl, L"D:(A;OICINP;FA;;;S-1-1-0)(A;ID;FR;;;S-1-5-18)(A;IO;FR;;;S-1-1-0)");
}

TEST(SecurityStrings, NoDaclIsNoError)
{
    const auto files = FilesHave(L"O:BAG:SY");
    SecurityStrings texts;
    EXPECT_EQ(ReadSecurityStrings(nullptr, texts, InheritFlags::Keep, InheritedAces::Keep), 0U);
    EXPECT_THAT(texts, FieldsAre(L"", L"", L""));
}

TEST(SecurityStrings, AFailedDeletionFailsTheCall)
{
    // The inherited entry repeats the explicit one, so both calls have something to delete and
    // meet the failing DeleteAce.
    const wchar_t* const original = L"D:(A;;FA;;;SY)(A;ID;FA;;;SY)";
    const auto files = FilesHave(original);
    const auto stuck = REDIRECT(DeleteAce, support::FailWith(ERROR_INVALID_ACL));
    SecurityStrings texts;
    EXPECT_EQ(ReadSecurityStrings(nullptr, texts, InheritFlags::Keep, InheritedAces::Drop), DWORD{ERROR_INVALID_ACL});
    std::wstring sddl = original;
    EXPECT_FALSE(NormalizeDaclString(sddl));
    EXPECT_EQ(sddl, original);
}

}  // namespace
}  // namespace wexo
