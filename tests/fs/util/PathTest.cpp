/*
 * Checks how paths are split, joined, trimmed and turned into network or long-prefix names. One
 * table takes PathVector through the different forms and compares components, root, rejoined text
 * and UNC flag of the same object. Where the network would have to answer, a redirection of
 * WNetGetUniversalNameW answers instead while the object from REDIRECT is in scope. Damaged
 * variants of good paths are held to general rules, not to exact results.
 */
#include <gmock/gmock.h>

#include "fs/util/PathVector.h"
#include "fs/util/UncName.h"
#include "fs/util/UniqueResource.h"
#include "support/Mutator.h"
#include "support/Redirect.h"

#include <winnetwk.h>

namespace wexo {
namespace {

using testing::ElementsAre;

TEST(PathVector, SplitsAndJoinsEveryForm)
{
    const struct {
        const wchar_t *text, *components, *root, *joined;
        bool isUnc = false;
    } cases[] = {
        {LR"(C:\Data\\a.txt\)", L"C:|Data|a.txt", L"C:", LR"(C:\Data\a.txt)"},
        {LR"(\Data\a.txt)", L"Data|a.txt", L"", LR"(Data\a.txt)"},
        {LR"(C:\Data/a.txt)", LR"(C:\Data|a.txt)", L"", LR"(C:\Data/a.txt)"},
        {LR"(\\srv\share\a)", LR"(\|srv|share|a)", LR"(\\srv\share)", LR"(\\srv\share\a)", true},
        {LR"(\\srv)", LR"(\|srv)", L"", LR"(\\srv)", true},
        {LR"(\\\)", LR"(\)", L"", LR"(\)", true},
        {LR"(\\)", L"", L"", L""},
        {LR"(\\?\C:)", LR"(\\?\C:)", L"C:", LR"(\\?\C:)"},
        {LR"(\\?\C:x\a)", LR"(\\?\C:|a)", L"C:", LR"(\\?\C:\a)"},
        {LR"(\\?\UNC\srv\share\a)", LR"(\\?\UNC|srv|share|a)", LR"(\\srv\share)", LR"(\\?\UNC\srv\share\a)", true},
        {LR"(\\?\UNC\s)", L"", L"", L""},
        {LR"(\\?\unc\srv\share)", L"", L"", L""},
        {LR"(\\?\Volume\a.txt)", L"", L"", L""},
        {L"cloud:/h1/h2/h3/dir/a", L"cloud://h1/h2/h3|dir|a", L"", L"cloud://h1/h2/h3/dir/a"},
        {L"cloud://h1/h2", L"cloud://", L"", L"cloud://"},
        {L"cloud:h1/h2/h3/x", L"cloud://", L"", L"cloud://"},
        {L"Cloud:/x", L"Cloud:|x", L"", L"Cloud:/x"},
        {L"", L"", L"", L""},
    };
    for (const auto& [text, components, root, joined, isUnc] : cases) {
        SCOPED_TRACE(text);
        const PathVector path(text);
        EXPECT_EQ(path.Join(L'|'), components);
        EXPECT_EQ(path.Root(), root);
        // 99 is more than the components of any row, so the whole path is expected back, without
        // doubled or trailing separators. A refused path gives an empty text.
        EXPECT_EQ(path.Join(path.Separator(), 99), joined);
        EXPECT_EQ(path.IsUnc(), isUnc);
    }
}

TEST(PathVector, HonoursAGivenSeparator)
{
    EXPECT_THAT(PathVector(L"C:/a", L'\\'), ElementsAre(L"C:/a"));
    // A cloud path keeps its slash even when another separator is asked for.
    EXPECT_EQ(PathVector(L"cloud:/a/b/c", L'\\').Separator(), L'/');
    EXPECT_TRUE(PathVector(LR"(C:\a)").Equals(PathVector(LR"(C:\\a\)")));
    EXPECT_FALSE(PathVector(LR"(C:\a)").Equals(PathVector(L"C:/a")));
    EXPECT_FALSE(PathVector(LR"(C:\a)").Equals(PathVector(LR"(C:\A)")));

    TokenVector tokens(L",a,,b,", L',');
    // Split adds to the tokens already there and stops at the null: of these four characters only
    // c becomes a token, though a comma and d follow.
    tokens.Split(std::wstring(L"c\0,d", 4));
    EXPECT_THAT(tokens, ElementsAre(L"a", L"b", L"c"));
    tokens.Assign(L"e");
    EXPECT_THAT(tokens, ElementsAre(L"e"));
}

TEST(Paths, SmallFunctions)
{
    EXPECT_EQ(ParseCloudPath(L"cloud://h1/h2/h3/dir/a.txt").rest, L"dir/a.txt");
    EXPECT_EQ(CloudRoot(L"h1", L"h2", L""), L"cloud://h1/h2/");
    EXPECT_EQ(JoinPath(L"", L"a"), L"a");
    EXPECT_EQ(JoinPath(L"C:", L""), L"C:\\");
    EXPECT_STREQ(FileNamePart(LR"(C:\a/b)"), L"b");
    EXPECT_STREQ(FileNamePart(L"C:\\a\\"), L"");
    EXPECT_EQ(TrimRight(LR"(\\?\C:\\)", L"\\"), LR"(\\?\C:)");
    EXPECT_EQ(TrimRight(L"\\\\", L"\\"), L"");
    for (const wchar_t* path : {LR"(C:\)", L"c:/a", LR"(\\srv\share)"})
        EXPECT_TRUE(IsAbsolutePath(path)) << path;
    for (const wchar_t* path : {L"", L"C:", L"C:a", LR"(\apps)", LR"(apps\wexo)"})
        EXPECT_FALSE(IsAbsolutePath(path)) << path;
}

TEST(Paths, MappedDrivesBecomeNetworkNames)
{
    EXPECT_EQ(ToUncName(LR"(C:\a)"), LR"(C:\a)");
    const auto mapped = REDIRECT(WNetGetUniversalNameW, [](auto, auto, DWORD, void* buffer, DWORD* size) {
        auto* info = static_cast<UNIVERSAL_NAME_INFOW*>(buffer);
        // The structure lies at the start of the buffer and points to its string at the very end.
        // The size is in bytes, so half of it counts characters, and 10 is the nine of the name
        // plus the terminator.
        info->lpUniversalName = wcscpy(static_cast<wchar_t*>(buffer) + *size / 2 - 10, LR"(\\srv\s\a)");
        return DWORD{NO_ERROR};
    });
    EXPECT_EQ(ToUncName(LR"(N:\a)"), LR"(\\srv\s\a)");
}

TEST(Paths, OnlyALocalDriveIsSparedFurtherQuestions)
{
    std::wstring asked;
    const auto drives = REDIRECT(WNetGetUniversalNameW, [&](auto, const wchar_t* path, auto...) -> DWORD {
        asked += path;
        return path[0] == L'N' ? ERROR_NO_NETWORK : ERROR_NOT_CONNECTED;
    });
    // C:1 is answered with "not connected", which marks C: as local and spares C:2 and C:5. "No
    // network" settles nothing about N:, so N:4 is asked after N:3, and 6 and 7 have no drive to
    // remember.
    const std::vector<std::wstring> paths = {L"C:1", L"C:2", L"N:3", L"N:4", L"C:5", L"6", L"7"};
    EXPECT_EQ(ToUncNames(paths), paths);
    EXPECT_EQ(asked, L"C:1N:3N:467");
}

TEST(Paths, TheLongPrefixNamesTheSameItem)
{
    // The long prefix switches off the system's own clean-up, so slashes, dot components and a
    // trailing dot or space must be resolved before it is added. A path that already has it keeps
    // even its trailing dot and space.
    for (const auto& [path, expected] : {std::pair(LR"(C:/a\.\b\..\c. )", LR"(\\?\C:\a\c)"),
                                         {LR"(//srv/s\a\\b:c)", LR"(\\?\UNC\srv\s\a\b:c)"},
                                         {LR"(\\.\C:\a\..\b)", LR"(\\?\C:\b)"},
                                         {LR"(\\?\C:\a. )", LR"(\\?\C:\a. )"},
                                         {L"", L""}})
        EXPECT_EQ(WithLongPrefix(path), expected);
}

TEST(DamagedInput, Paths)
{
    const std::vector<std::wstring> samples = {LR"(C:\Data\a.txt)", LR"(\\srv\share\a)", LR"(\\?\C:\a)",
                                               LR"(\\?\UNC\srv\share\a)", L"cloud://h1/h2/h3/a"};
    support::ForEachMutation(samples, [](std::wstring_view text) {
        const PathVector path(text);
        ASSERT_THAT(path, testing::Each(testing::Not(testing::IsEmpty())));
        ASSERT_LE(path.Root().size(), text.size());
        ASSERT_TRUE(path.Join(path.Separator()).starts_with(path.Parent()));
    });
}

TEST(UniqueResource, ClosingKeepsTheLastError)
{
    UniqueHandle stale(reinterpret_cast<HANDLE>(0x7FF0));
    // Closing a value that is no open handle sets an error of its own, so the earlier one survives
    // only if Reset saves it and puts it back.
    SetLastError(ERROR_DISK_FULL);
    stale.Reset();
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL});
}

}  // namespace
}  // namespace wexo
