/*
 * Builds drop blocks byte by byte and compares the paths that DropList takes from them with those
 * that DragQueryFileW gives for the same bytes. A second test feeds it truncated or empty blocks
 * and compares with lists written out by hand.
 */
#include "contextmenu/DropList.h"

#include <gmock/gmock.h>

#include <cstring>

#include "support/ShellHost.h"

#include <shellapi.h>

namespace wexo {
namespace {

using namespace support;
using namespace std::literals;

Paths PathsIn(const std::string& block)
{
    DropList list;
    EXPECT_TRUE(list.Fetch(MakeDataObject(block).Get()));
    return list.Paths();
}

Paths AsTheShellReads(const std::string& block)
{
    // A GMEM_FIXED handle is the address of its memory, so the pointer that memcpy returns serves
    // as the HDROP.
    const auto drop =
        static_cast<HDROP>(std::memcpy(GlobalAlloc(GMEM_FIXED, block.size()), block.data(), block.size()));
    Paths paths;
    for (UINT index = 0; index < DragQueryFileW(drop, ~0U, nullptr, 0); ++index) {
        wchar_t path[2048];
        paths.emplace_back(path, DragQueryFileW(drop, index, path, std::size(path)));
        paths.back().resize(wcslen(path));
    }
    GlobalFree(drop);
    return paths;
}

std::string Header(DWORD offset, bool wide)
{
    const DROPFILES header{offset, {}, FALSE, wide};
    return {reinterpret_cast<const char*>(&header), sizeof header};
}

TEST(DropList, ReadsWhatTheShellReads)
{
    // The last block starts its UTF-16 list at offset 23, three bytes past the 20-byte header and
    // so at an odd offset.
    const std::string blocks[] = {
        DropBlock({L"C:\\\u4E2D", std::wstring(1000, L'x'), L"c"}) + "trailing bytes",
        Header(20, false) + "C:\\caf\xE9\0b\0\0"s,
        Header(23, true) + "gapa\0\0\0\0\0"s,
    };
    for (const std::string& block : blocks)
        EXPECT_EQ(PathsIn(block), AsTheShellReads(block));
    EXPECT_THAT(PathsIn(blocks[1]), testing::ElementsAre(L"C:\\caf\u00E9", L"b"));
}

TEST(DropList, StaysWithinItsBlock)
{
    // "cut" lacks a terminator and is dropped, while the finished "a" before it is kept.
    EXPECT_THAT(PathsIn(Header(20, true) + "a\0\0\0c\0u\0t"s), testing::ElementsAre(L"a"));
    EXPECT_THAT(PathsIn(Header(20, false) + "a\0cut"s), testing::ElementsAre(L"a"));
    // Offsets 20 and 21 point to the end of a bare header and one byte beyond it.
    for (const std::string& block :
         {DropBlock({}), "short"s, Header(20, true), Header(21, false), Header(0xFFFF'FFFF, true)})
        EXPECT_THAT(PathsIn(block), testing::IsEmpty());
}

}  // namespace
}  // namespace wexo
