/*
 * Checks how share roots, folder properties and placeholder states are read, mostly against real
 * files and streams in temporary folders. Properties and states have several possible sources, and
 * the tests pin down that the first one that opens decides, even when its content is useless. Both
 * kinds of document share one size limit. Expected values also fix how wrong types and numbers
 * beyond 32 bits are treated.
 */
#include "util/Share.h"

#include <gmock/gmock.h>

#include "support/Files.h"
#include "support/Redirect.h"
#include "util/Placeholder.h"

namespace wexo {
namespace {

using namespace support;
using namespace std::literals;
using testing::ElementsAre;
using testing::FieldsAre;

// A document of exactly 8192 bytes is still read, and one of 8193 is refused.
constexpr std::size_t kLargestDocument = 8 * 1024;

std::string PaddedTo(std::size_t size, std::string document)
{
    // The padding is harmless because the parser ignores what follows the root value. The size
    // must not be below the document's own, or resize would cut it.
    document.resize(size, ' ');
    return document;
}

TEST(Share, TheOutermostRootIsFound)
{
    const TempFolder folder;
    const std::wstring root = MakeShare(folder / L"share");
    MakeShare(root + LR"(\inner)");
    // Here ID is a folder, not a file, so "fake" must not count as a share.
    MakeFolder(folder / LR"(fake\.wexo\ID)");

    // These paths need not exist. The name .wexo is compared by case, so \.WEXO\ID lies inside the
    // share while \.wexo\ID does not, and the .wexo of the inner share is ordinary content of the
    // outer one.
    for (const wchar_t* inside : {L"", L"\\", LR"(\a\b.txt)", LR"(\inner\c)", LR"(\.WEXO\ID)", LR"(\inner\.wexo)"})
        EXPECT_EQ(FindShareRoot(root + inside), root) << inside;
    for (const std::wstring& outside : {root + LR"(\.wexo)", root + LR"(\.wexo\ID)", folder / LR"(fake\a)", L""s})
        EXPECT_EQ(FindShareRoot(outside), L"") << outside;
    EXPECT_EQ(FindShareRoot(LR"(\\?\)" + root + LR"(\a)"), LR"(\\?\)" + root);
}

TEST(Share, ANetworkSearchStartsAtTheShare)
{
    std::vector<std::wstring> asked;
    // Every probe fails, so the search runs through all its candidates and the list shows their
    // order. It goes from the share downwards, which is why the outermost root wins. A bare \\srv
    // names no share, and nothing is asked.
    const auto watch = REDIRECT(GetFileAttributesW, [&](auto, const wchar_t* path) {
        asked.push_back(path);
        return INVALID_FILE_ATTRIBUTES;
    });
    for (const wchar_t* path : {LR"(\\srv\s\a)", LR"(\\?\UNC\srv\s)", LR"(\\srv)"})
        EXPECT_EQ(FindShareRoot(path), L"");
    EXPECT_THAT(asked, ElementsAre(LR"(\\srv\s\.wexo\ID)", LR"(\\srv\s\a\.wexo\ID)", LR"(\\?\UNC\srv\s\.wexo\ID)"));
}

TEST(Share, Properties)
{
    // Values that no document here produces, so a refused document can be seen to have left the
    // caller's properties alone.
    const FolderProperties untouched{ShareType{9}, true, true, L"before"};
    const FolderProperties defaults;
    // Numbers keep their low 32 bits: a type of 2^32 + 1 reads as 1, and a branding of 2^32 as 0,
    // which does not refuse the document as 1 does. Values of the wrong type are passed over, and
    // even a list as root succeeds with the defaults.
    const std::pair<std::string, FolderProperties> cases[] = {
        {"d4:typei2e4:modei1e5:owner5:Ren\xC3\xA9"
         "e",
         {ShareType::ReadWrite, true, false, L"Ren\u00E9"}},
        {"d31:disable_remove_from_all_devicesi-1e5:owner3:a\0be"s, {ShareType::Unknown, false, true, L"a"}},
        {"d4:typei4294967297e4:modei4294967296e8:brandingi4294967296ee", {ShareType::ReadOnly, false, false, L""}},
        {"d4:type1:24:mode1:15:owneri1e8:branding1:1e", defaults},
        {"le", defaults},
        {PaddedTo(kLargestDocument, "de"), defaults},
        {PaddedTo(kLargestDocument + 1, "de"), untouched},
        {"d4:typei2e8:brandingi1ee", untouched},
        {"d4:typei2e", untouched},
        {"", untouched},
    };
    for (const wchar_t* source : kPropertySources) {
        // A new folder for each source keeps the files of the previous one from answering in its
        // place.
        const TempFolder root;
        for (const auto& [document, expected] : cases) {
            SCOPED_TRACE(Utf8(source) + ' ' + document.substr(0, 60));
            FolderProperties read = untouched;
            EXPECT_EQ(ReadFolderProperties(MakeShare(root.Path(), document, source), read),
                      expected.owner != L"before");
            EXPECT_THAT(read, FieldsAre(expected.type, expected.selective, expected.disableRemoveFromAllDevices,
                                        expected.owner));
        }
    }
}

TEST(Share, OnlyTheFirstSourceThatOpensCounts)
{
    const TempFolder root;
    // The sources are added from last to first, and each new one takes over. The broken document
    // at the front still ends the search, so the owner is empty and not "2".
    EXPECT_EQ(PropertiesOfShare(root.Path()).owner, L"");
    EXPECT_EQ(PropertiesOfShare(MakeShare(root.Path(), "d5:owner1:3e", kPropertySources[2])).owner, L"3");
    EXPECT_EQ(PropertiesOfShare(MakeShare(root.Path(), "d5:owner1:2e", kPropertySources[1])).owner, L"2");
    EXPECT_EQ(PropertiesOfShare(MakeShare(root.Path(), "broken", kPropertySources[0])).owner, L"");
}

TEST(Share, MetadataIsReadWhileTheApplicationHoldsItOpen)
{
    // Allows others to read but holds write and delete access itself. Windows lets a second open
    // succeed only if that one shares writing and deleting, so a reader that leaves out either
    // flag would fail here.
    const auto hold = [](const std::wstring& path) {
        return Own(
            CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    };
    const TempFolder root;
    const Handle properties = hold(MakeShare(root.Path()) + LR"(\.wexo\FolderType)");
    const Handle status = hold(MakePlaceholder(root / L"a.qplh", 45) + L":com.plendor.Wexo");
    ASSERT_TRUE(properties && status);
    EXPECT_TRUE(PropertiesOfShare(root.Path()).selective);
    EXPECT_EQ(GetPlaceholderStatus(root / L"a.qplh").percent, 45);
}

TEST(Placeholder, StatusComesFromTheFirstStreamThatOpens)
{
    const std::string valid = "d10:mfw_statusi42e8:mfw_typei2ee";
    // The raw form starts with a little-endian 32-bit number, here 0x39 = 57. It takes at least
    // eight bytes: seven give -1, and extra ones are ignored.
    const std::string raw57 = "\x39\0\0\0\1\2\3\4"s;
    // The reported percentage is not the stored number: 42 comes back as 40 and 57 as 55. A first
    // stream that is too large, empty or not a dictionary gives -1 although valid ones follow.
    const struct {
        std::optional<std::string> first, second, raw;
        int percent;
        bool folder;
    } cases[] = {
        {{}, {}, {}, -1, false},
        {valid, "de", raw57, 40, true},
        {{}, valid, raw57, 40, true},
        {"le", valid, raw57, -1, false},
        {"", valid, raw57, -1, false},
        {PaddedTo(kLargestDocument, valid), {}, {}, 40, true},
        {PaddedTo(kLargestDocument + 1, valid), valid, {}, -1, false},
        {"d10:mfw_status2:508:mfw_type1:2e", {}, {}, 0, false},
        {"d8:mfw_typei4294967298ee", {}, {}, -1, true},
        {"d10:mfw_statusi4294967295ee", {}, {}, -1, false},
        {{}, {}, raw57 + "more", 55, false},
        {{}, {}, raw57.substr(0, 7), -1, false},
        {{}, {}, "\xFF\xFF\xFF\xFF\0\0\0\0"s, -1, false},
    };
    for (const auto& row : cases) {
        const TempFolder folder;
        const std::wstring path = MakeFile(folder / L"a.qplh");
        for (const auto& [name, content] : {std::pair(L":com.plendor.Wexo", row.first),
                                            {L":com.marlowfeed.wexo", row.second},
                                            {L":MFWDOWN", row.raw}}) {
            // An absent value creates no stream, so the search moves on, while an empty string
            // creates an empty stream that opens and ends it.
            if (content)
                MakeFile(path + name, *content);
        }
        EXPECT_THAT(GetPlaceholderStatus(path), FieldsAre(row.percent, row.folder)) << "row " << &row - cases;
    }
}

TEST(Placeholder, PercentagesAreClamped)
{
    // The value is lowered by 4 and then capped at 100, with -1 passed through. There is no lower
    // bound, as -2 gives -6. INT32_MIN less 4 wraps around to 2147483644 in 32 bits and so ends at
    // 100.
    for (const auto& [value, expected] : {std::pair(4, 0),
                                          {99, 95},
                                          {104, 100},
                                          {250, 100},
                                          {INT32_MAX, 100},
                                          {-1, -1},
                                          {-2, -6},
                                          {-7, -11},
                                          {INT32_MIN, 100}})
        EXPECT_EQ(ClampPercent(value), expected) << value;
}

}  // namespace
}  // namespace wexo
