#include "fs/util/FileInfo.h"

#include <gmock/gmock.h>

#include "fs/util/ByteVector.h"
#include "fs/util/Handle.h"
#include "support/Files.h"
#include "support/NtAnswer.h"
#include "support/Redirect.h"

namespace wexo {
namespace {

using namespace support;
using testing::FieldsAre;
using testing::StartsWith;

class FileInfoTest : public testing::Test {
protected:
    TempFolder folder;
    const std::wstring file = MakeFile(folder / L"Name.txt", "12345");
};

TEST_F(FileInfoTest, TheCommonQueryOpensNothing)
{
    ASSERT_TRUE(SetFileTimesByPath(file, 1'700'000'000, kKeepCreationTime));
    const auto noOpening = REDIRECT(CreateFileW, FailWith(ERROR_GEN_FAILURE, INVALID_HANDLE_VALUE));
    const auto info = MakeFileInfo(file);
    EXPECT_TRUE(info->IsFile());
    EXPECT_EQ(info->GetSize(), 5);
    EXPECT_EQ(info->GetModifiedTime(), 1'700'000'000U);
    EXPECT_GT(info->GetAccessTime(), 1'700'000'000U);
    EXPECT_NE(info->GetCreationTime(), 0U);
    EXPECT_EQ(info->DiskPath(), file);
    EXPECT_EQ(info->GetVolumeSerial(), 0);
    EXPECT_EQ(info->GetFileId().ToUtf8String(), "0:0");
    EXPECT_TRUE(MakeFileInfo(folder.Path())->IsDirectory());
}

TEST_F(FileInfoTest, AnotherSpellingIsNotFoundButMeasured)
{
    const auto info = MakeFileInfo(folder / L"name.TXT");
    EXPECT_FALSE(info->Exists());
    EXPECT_FALSE(info->IsFile());
    EXPECT_EQ(info->GetSize(), 5);
    EXPECT_EQ(info->DiskPath(), file);
    EXPECT_EQ(info->GetVolumeSerial(), -1);

    EXPECT_TRUE(FileInfoImpl(folder / L"name.TXT").Query(0));
    EXPECT_FALSE(FileInfoImpl(folder / L"name.TXT").Query(QueryExactName | QueryByHandle));
    EXPECT_FALSE(MakeFileInfo(folder / LR"(no\such)")->Exists());
}

TEST_F(FileInfoTest, ARefusedListingFallsBackToOpening)
{
    const auto refused = REDIRECT(FindFirstFileExW, FailWith(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE));
    const auto info = MakeFileInfo(file);
    EXPECT_EQ(info->LastError(), 0U);
    EXPECT_EQ(info->GetSize(), 5);
    EXPECT_EQ(info->DiskPath(), LR"(\\?\)" + file);
    EXPECT_NE(info->GetFileId().ToString(), L"0:0");

    const auto locked = REDIRECT(CreateFileW, FailWith(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE));
    EXPECT_EQ(MakeFileInfo(file)->LastError(), DWORD{ERROR_ACCESS_DENIED});
    EXPECT_TRUE(MakeFileInfo(file)->Exists());
}

TEST_F(FileInfoTest, RootsHaveNoNameToCompare)
{
    for (const wchar_t* root : {L"C:", L"C:\\", L"c:/", LR"(\\?\C:)"}) {
        const auto info = MakeFileInfo(root);
        EXPECT_EQ(info->LastError(), 0U) << root;
        EXPECT_TRUE(info->IsDirectory()) << root;
        EXPECT_EQ(info->DiskPath(), LR"(\\?\C:)") << root;
    }
}

TEST_F(FileInfoTest, ALongDiskPathComesWhole)
{
    // Wine's own function gives up at 260 characters.
    const std::wstring path = LR"(\\?\C:\)" + std::wstring(253, L'a');
    const auto system = REDIRECT(GetFinalPathNameByHandleW, [&](auto, HANDLE, wchar_t* buffer, DWORD size, DWORD) {
        return static_cast<DWORD>(size > path.size() ? wcslen(wcscpy(buffer, path.c_str())) : path.size() + 1);
    });
    FileInfoImpl info(file);
    EXPECT_TRUE(info.Query(QueryDiskPath));
    EXPECT_EQ(info.DiskPath(), path);
}

TEST_F(FileInfoTest, ReadsSecurityWithNumericAccounts)
{
    FileInfoImpl info(file);
    ASSERT_TRUE(info.Query(QuerySecurity));
    EXPECT_THAT(ToUtf8(info.GetOwner().c_str()), StartsWith("O:S-1-"));
    EXPECT_THAT(ToUtf8(info.GetGroupSddl().c_str()), StartsWith("G:S-1-"));
    EXPECT_TRUE(info.NormalizeDacl());
    EXPECT_THAT(ToUtf8(info.GetDaclSddl().c_str()), testing::HasSubstr(";;;S-1-5-18)"));
}

TEST_F(FileInfoTest, ListsNamedStreamsThatHoldData)
{
    const std::wstring longName(600, L'n');  // and so more than the first buffer takes
    const NtAnswer answer(FileStreamInformation, NtAnswer::Streams({{L"::$DATA", 5},
                                                                    {L":a:$DATA", 10},
                                                                    {L":empty:$DATA", 0},
                                                                    {L":other:$BITMAP", 1},
                                                                    {L':' + longName + L":$DATA", 1LL << 40}}));
    const auto info = MakeFileInfo(file);
    ASSERT_TRUE(info->EnumerateStreams());
    ASSERT_TRUE(info->EnumerateStreams());
    EXPECT_THAT(info->Streams(), testing::ElementsAre(FieldsAre(L"a", 10), FieldsAre(longName, 1LL << 40)));
}

TEST_F(FileInfoTest, AFailedStreamQueryRecordsItsOwnError)
{
    const NtAnswer answer(FileStreamInformation, NtAnswer::Status(0xC0000022));
    const auto info = MakeFileInfo(file);
    EXPECT_FALSE(info->EnumerateStreams());
    EXPECT_EQ(info->LastError(), DWORD{ERROR_ACCESS_DENIED});
}

TEST(ByteVector, RendersAsHexadecimal)
{
    const ByteVector bytes{0x00, 0xAB, 0x0F};
    EXPECT_EQ(bytes.ToString(), L"00AB0F");
    EXPECT_EQ(bytes.ToUtf8String(), "00AB0F");
}

}  // namespace
}  // namespace wexo
