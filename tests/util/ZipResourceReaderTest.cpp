/*
 * Checks the zip reader on archives built in memory, on resources of the test program and on
 * mutated archives. Besides the content, the tests watch two things a caller sees after a failure:
 * the status, which the latest call sets, and the output buffer, which a damaged entry empties but
 * a missing or unsupported one leaves as it was.
 */
#include <gmock/gmock.h>

#include "support/Mutator.h"
#include "support/Redirect.h"
#include "support/ZipBuilder.h"

namespace wexo {
namespace {

using namespace support;

TEST(ZipResourceReader, ListsAndReads)
{
    // The third name is longer than the reader keeps: of its 300 characters, 260 are listed.
    OpenedZip zip(BuildZip({{"english.txt", "text"}, {"\xC3\xA9mpty"}, {std::string(300, 'n')}}));
    EXPECT_EQ(zip.Status(), ZipStatus::Ok);
    EXPECT_THAT(zip.EntryNames(), testing::ElementsAre(L"english.txt", L"\u00E9mpty", std::wstring(260, L'n')));

    ByteVector bytes;
    EXPECT_TRUE(zip.ReadEntry(L"/ENGLISH.txt", bytes));
    for (const wchar_t* absent : {L"//english.txt", L"\u00C9mpty"}) {
        EXPECT_FALSE(zip.ReadEntry(absent, bytes));
        EXPECT_EQ(zip.Status(), ZipStatus::EntryNotFound);
    }
    // Still the text of the first read, as the failed lookups did not touch the buffer.
    EXPECT_EQ(bytes.AsChars(), "text");
    EXPECT_TRUE(zip.ReadEntry(L"\u00E9mpty", bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(ZipResourceReader, ADamagedEntryFails)
{
    // The sizes claim one byte more than the data yields, and almost 4 GB, which must fail as
    // damage like the others.
    OpenedZip zip(BuildZip({{"good", "text"},
                            {.name = "checksum", .content = "text", .checksum = 1},
                            {.name = "short", .content = "text", .size = 5},
                            {.name = "huge", .content = "text", .size = 0xF000'0000}}));
    for (const wchar_t* name : {L"checksum", L"short", L"huge"}) {
        ByteVector bytes;
        // Fills the buffer first, so that finding it empty afterwards proves that the failed read
        // cleared it.
        EXPECT_TRUE(zip.ReadEntry(L"good", bytes));
        EXPECT_FALSE(zip.ReadEntry(name, bytes)) << name;
        EXPECT_EQ(zip.Status(), ZipStatus::EntryDamaged) << name;
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(ZipResourceReader, OnlyStoredAndDeflatedEntriesOpen)
{
    OpenedZip zip(BuildZip({{.name = "stored", .content = "text", .method = 0},
                            {.name = "bzip2", .content = "BZh9", .method = Z_BZIP2ED},
                            {.name = "lzma", .content = "data", .method = 14}}));
    ByteVector bytes;
    EXPECT_TRUE(zip.ReadEntry(L"stored", bytes));
    for (const wchar_t* name : {L"bzip2", L"lzma"}) {
        EXPECT_FALSE(zip.ReadEntry(name, bytes)) << name;
        EXPECT_EQ(zip.Status(), ZipStatus::EntryNotOpened) << name;
    }
    EXPECT_EQ(bytes.AsChars(), "text");
}

TEST(ZipResourceReader, TakesItsStatusFromTheResource)
{
    const auto statusOf = [](WORD identifier) {
        ZipResourceReader reader;
        reader.Open(std::make_shared<ResourceData>(identifier, L"BIN"));
        // Taken before the read below, which replaces it with EntryNotFound.
        const ZipStatus status = reader.Status();
        ByteVector bytes;
        EXPECT_FALSE(reader.ReadEntry(L"any", bytes));
        EXPECT_EQ(reader.Status(), ZipStatus::EntryNotFound);
        return status;
    };
    EXPECT_EQ(statusOf(1), ZipStatus::NotAnArchive);
    EXPECT_EQ(statusOf(2), ZipStatus::ResourceEmpty);
    EXPECT_EQ(statusOf(3), ZipStatus::ResourceNotFound);
    // Lasts to the end of the test. Resource 1 was found and loaded above, so the different status
    // comes from the failing LoadResource.
    const auto broken = REDIRECT(LoadResource, FailWith(ERROR_GEN_FAILURE, HGLOBAL{}));
    EXPECT_EQ(statusOf(1), ZipStatus::ResourceNotLoaded);
}

TEST(DamagedInput, Zip)
{
    const std::string text = std::string(200, 'a') + "some other text";
    int read = 0;
    // Both entries hold the same text, so the check below holds even if damage swaps their names
    // or offsets.
    ForEachMutation(std::vector{BuildZip({{"a", text}, {"b!de.txt", text}})}, [&](std::string_view archive) {
        OpenedZip zip(archive);
        for (const std::wstring& name : zip.EntryNames()) {
            // Empty results are left out, since damage can turn an entry into a valid empty one.
            if (ByteVector bytes; zip.ReadEntry(name, bytes) && !bytes.empty()) {
                ++read;
                ASSERT_EQ(bytes.AsChars(), text) << "damage must not pass for content";
            }
        }
    });
    EXPECT_GT(read, 1000) << "the mutations must reach beyond the directory";
}

}  // namespace
}  // namespace wexo
