#include <gmock/gmock.h>

#include <thread>

#include "fs/util/FileInfo.h"
#include "fs/util/HandleKinds.h"
#include "support/Files.h"
#include "support/NtAnswer.h"
#include "support/Redirect.h"

namespace wexo {
namespace {

using namespace support;
using testing::FieldsAre;

class HandleTest : public testing::Test {
protected:
    void MakeReadOnly() const { ASSERT_TRUE(FileHandle(path).SetAttributes(FILE_ATTRIBUTE_READONLY)); }
    bool IsReadOnly() const { return GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY; }

    TempFolder folder;
    const std::wstring path = MakeFile(folder / L"f.txt", "old");
    FileHandle file{path};
    StreamHandle stream{PathVector(path + L"\\s")};
    IoResult result{99, 99};
};

TEST_F(HandleTest, EveryOpenMode)
{
    const struct {
        OpenMode mode;
        bool opensExisting, createsMissing, opensFolder;
        const char* afterWriting;
    } cases[] = {
        {OpenMode::Read, true, false, false, "old"},      {OpenMode::ReadWrite, true, true, false, "Xld"},
        {OpenMode::Overwrite, true, true, false, "X"},    {OpenMode::Query, true, false, true, "old"},
        {OpenMode::Append, true, true, false, "oldX"},    {OpenMode::UpdateExisting, true, false, true, "Xld"},
        {OpenMode::CreateNew, false, true, false, "old"}, {OpenMode{7}, false, false, false, "old"},
    };
    for (const auto& [mode, opensExisting, createsMissing, opensFolder, afterWriting] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        MakeFile(path, "old");
        EXPECT_EQ(file.Open(mode), opensExisting);
        EXPECT_EQ(file.LastError() == 0, opensExisting);
        file.Write("X", 1);
        file.Close();
        EXPECT_EQ(Content(path), afterWriting);
        EXPECT_EQ(FileHandle(folder / std::to_wstring(static_cast<int>(mode))).Open(mode), createsMissing);
        EXPECT_EQ(FolderHandle(folder.Path()).Open(mode), opensFolder);
    }
}

TEST_F(HandleTest, ReadOnlyGivesWayToWritingAndDeleting)
{
    MakeReadOnly();
    EXPECT_TRUE(file.Open(OpenMode::Read));
    EXPECT_TRUE(IsReadOnly());
    EXPECT_TRUE(file.Open(OpenMode::ReadWrite));
    EXPECT_EQ(file.LastError(), 0U);
    EXPECT_FALSE(IsReadOnly());

    file.Close();
    MakeReadOnly();
    EXPECT_TRUE(file.Delete(false));
    EXPECT_FALSE(file.Delete(false, &result));
    EXPECT_THAT(result, FieldsAre(ERROR_FILE_NOT_FOUND, 99));
}

TEST_F(HandleTest, OnlyAFilesFirstAttemptGetsTheExtraOptions)
{
    std::vector<std::pair<DWORD, DWORD>> attempts;
    const auto refusal = REDIRECT(CreateFileW, [&](auto, auto, DWORD access, auto, auto, auto, DWORD flags, auto) {
        attempts.emplace_back(access, flags);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    });
    MakeReadOnly();
    const OpenOptions options{.noBuffering = true, .extraFlags = FILE_FLAG_WRITE_THROUGH, .extraAccess = WRITE_DAC};
    EXPECT_FALSE(stream.Open(OpenMode::Append, options));
    EXPECT_FALSE(file.Open(OpenMode::Append, options));

    const auto plain = FieldsAre(GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_NO_BUFFERING);
    const auto extra =
        FieldsAre(GENERIC_WRITE | WRITE_DAC, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_NO_BUFFERING | FILE_FLAG_WRITE_THROUGH);
    EXPECT_THAT(attempts, testing::ElementsAre(plain, extra, plain));
}

TEST_F(HandleTest, TransfersAtPositionsBeyondFourGigabytes)
{
    constexpr std::uint64_t kFar = 0x1'FFFF'FFFF;
    char bytes[4]{};
    ASSERT_TRUE(file.Open(OpenMode::ReadWrite));
    EXPECT_EQ(file.WriteAt("far", 3, kFar, &result), 3U);
    EXPECT_THAT(result, FieldsAre(0, 3));
    EXPECT_EQ(file.GetSize(), kFar + 3);
    EXPECT_TRUE(file.Seek(kFar));
    EXPECT_EQ(file.Read(bytes, 3), 3U);
    EXPECT_STREQ(bytes, "far");

    EXPECT_TRUE(file.SetSize(2));
    EXPECT_EQ(file.ReadAt(bytes, 3, 9), 0U);
    EXPECT_EQ(file.ReadAt(bytes, 3, 1, &result), 1U);
    EXPECT_THAT(result, FieldsAre(ERROR_HANDLE_EOF, 1)) << "the earlier error shows";
    EXPECT_TRUE(file.Seek(0));
    EXPECT_EQ(file.LastError(), 0U);
    EXPECT_TRUE(file.Flush());
    EXPECT_TRUE(file.CancelIo());
}

TEST_F(HandleTest, AClosedHandleRefuses)
{
    char byte = 0;
    EXPECT_FALSE(file.Seek(0));
    EXPECT_EQ(file.Read(&byte, 1) + file.Write(&byte, 1) + file.ReadAt(&byte, 1, 0, &result), 0U);
    EXPECT_THAT(result, FieldsAre(0, 0));
    EXPECT_EQ(file.LastError(), 0U);
    EXPECT_FALSE(file.IsDeletePending());

    IoResult results[3];
    EXPECT_FALSE(file.SetSize(0, &results[0]) || file.Flush(&results[1]) || file.SetValidDataLength(0, &results[2]));
    EXPECT_THAT(results, testing::Each(FieldsAre(ERROR_INVALID_HANDLE, 0)));
}

TEST_F(HandleTest, FailuresOfTheSystemAreHandedOn)
{
    ASSERT_TRUE(file.Open(OpenMode::ReadWrite));
    const auto flush = REDIRECT(FlushFileBuffers, FailWith(ERROR_DISK_FULL));
    EXPECT_FALSE(file.Flush());
    EXPECT_FALSE(file.Flush(&result));
    EXPECT_EQ(result.error, DWORD{ERROR_DISK_FULL});
    EXPECT_EQ(file.LastError(), 0U);

    const auto privilege = REDIRECT(SetFileValidData, [](auto, HANDLE, LONGLONG length) {
        SetLastError(ERROR_PRIVILEGE_NOT_HELD);
        return length == 10;
    });
    EXPECT_TRUE(file.SetValidDataLength(10));
    EXPECT_EQ(file.GetSize(), 10U);
    EXPECT_FALSE(file.SetValidDataLength(20));
    EXPECT_EQ(file.LastError(), DWORD{ERROR_PRIVILEGE_NOT_HELD});
}

TEST_F(HandleTest, SetsTimesOpenOrNot)
{
    std::vector<std::uint64_t> created;
    const auto watch = REDIRECT(SetFileTime, [&](auto real, HANDLE handle, const FILETIME* creation, auto... others) {
        created.push_back(creation ? std::bit_cast<std::uint64_t>(*creation) : 0);
        return real(handle, creation, others...);
    });
    EXPECT_TRUE(file.SetTimes(1'000'000'000, kKeepCreationTime));
    EXPECT_EQ(file.GetModifiedTime(), 1'000'000'000);
    ASSERT_TRUE(file.Open(OpenMode::ReadWrite));
    EXPECT_TRUE(file.SetTimes(1'100'000'000, 1));
    EXPECT_EQ(file.GetModifiedTime(), 1'100'000'000);
    EXPECT_THAT(created, testing::ElementsAre(0, 116'444'736'010'000'000));

    EXPECT_FALSE(stream.SetTimes(1, 1, &result));
    EXPECT_EQ(result.error, DWORD{ERROR_FILE_NOT_FOUND});
    MakeFile(path + L":s");
    EXPECT_TRUE(stream.SetTimes(1, 1));
}

TEST_F(HandleTest, Streams)
{
    EXPECT_EQ(stream.GetName(), L"s");
    EXPECT_EQ(stream.GetSize(&result), 0U);
    EXPECT_EQ(result.error, DWORD{ERROR_FILE_NOT_FOUND});
    ASSERT_TRUE(stream.Open(OpenMode::Overwrite));
    EXPECT_EQ(stream.Write("stream", 6), 6U);
    EXPECT_TRUE(stream.SetSize(3));
    EXPECT_EQ(Content(path + L":s"), "str");
    EXPECT_EQ(Content(path), "old");

    ASSERT_TRUE(stream.Open(OpenMode::Read));
    EXPECT_EQ(stream.Write("x", 1) + stream.WriteAt("x", 1, 0) + stream.LastError(), 0U);
    EXPECT_FALSE(stream.SetSize(0));
    EXPECT_EQ(stream.LastError(), DWORD{ERROR_INVALID_HANDLE});
    EXPECT_FALSE(stream.SetAttributes(FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(stream.LastError(), DWORD{ERROR_NOT_SUPPORTED});

    stream.Close();
    EXPECT_EQ(stream.GetSize(), 3U);
    EXPECT_TRUE(stream.Delete(false));
    EXPECT_EQ(Content(path + L":s"), std::nullopt);
}

TEST_F(HandleTest, CopiesBetweenFilesAndStreams)
{
    const std::wstring source = MakeFile(folder / L"source", "whole");
    MakeFile(source + L":s", "part");
    EXPECT_FALSE(file.CopyFrom(source, HandleType::OtherFile));
    EXPECT_TRUE(file.CopyFrom(source + L"\\s", HandleType::Stream));
    EXPECT_EQ(Content(path), "part");
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(stream.CopyFrom(source, HandleType::File));
    EXPECT_EQ(Content(path + L":s"), "whole");
    EXPECT_TRUE(stream.CopyFrom(path, HandleType::OtherFile));
    EXPECT_EQ(Content(path + L":s"), "part");

    MakeFile(source + L":s", "");
    EXPECT_FALSE(file.CopyFrom(source + L"\\s", HandleType::Stream));
    EXPECT_EQ(Content(path), "");
}

TEST_F(HandleTest, AnUnreadableSourceLeavesTheDestinationAlone)
{
    EXPECT_FALSE(file.CopyFrom(path + L"\\s", HandleType::Stream));
    EXPECT_EQ(Content(path), "old");

    MakeFile(path + L":s", "new");
    const auto copyWhile = [&](const Redirection&) { return file.CopyFrom(path + L"\\s", HandleType::Stream); };
    EXPECT_FALSE(copyWhile(REDIRECT(ReadFile, FailWith(ERROR_CRC))));
    EXPECT_FALSE(copyWhile(REDIRECT(GetFileSizeEx, FailWith(ERROR_CRC))));
    {
        const std::wstring source = MakeFile(folder / L"source", "new");
        const auto damaged = REDIRECT(ReadFile, FailWith(ERROR_CRC));
        EXPECT_FALSE(file.CopyFrom(source, HandleType::File));
        EXPECT_EQ(file.LastError(), DWORD{ERROR_CRC});
    }
    EXPECT_EQ(Content(path), "old");
}

TEST_F(HandleTest, AShortWriteFailsTheCopy)
{
    MakeFile(path + L":s", "new");
    const auto full = REDIRECT(WriteFile, [](auto real, HANDLE handle, const void* data, DWORD count, auto... rest) {
        return real(handle, data, count - 1, rest...);
    });
    EXPECT_FALSE(file.CopyFrom(path + L"\\s", HandleType::Stream));
}

TEST_F(HandleTest, DeleteStreamsIsTrueOnlyWhenNoneMayRemain)
{
    const auto deleteWith = [&](NtAnswer::Handler listing) {
        const NtAnswer answer(FileStreamInformation, std::move(listing));
        return file.DeleteStreams();
    };
    MakeFile(path + L":a");
    MakeFile(path + L":b");
    EXPECT_TRUE(deleteWith(NtAnswer::Streams({{L"::$DATA", 3}, {L":a:$DATA", 1}})));
    EXPECT_FALSE(deleteWith(NtAnswer::Streams({{L":gone:$DATA", 1}, {L":b:$DATA", 1}})));
    EXPECT_THAT(NamesIn(folder.Path()), testing::ElementsAre(L"f.txt"));

    EXPECT_FALSE(deleteWith(NtAnswer::Status(0xC0000022))) << "access denied";
    EXPECT_TRUE(deleteWith(NtAnswer::Status(0xC000000D))) << "as FAT answers";
    EXPECT_TRUE(FileHandle(folder / L"missing").DeleteStreams());
    const auto busy = REDIRECT(CreateFileW, FailWith(ERROR_SHARING_VIOLATION, INVALID_HANDLE_VALUE));
    EXPECT_FALSE(FileHandle(folder / L"F.TXT").DeleteStreams());
}

TEST_F(HandleTest, DeleteStreamsKeepsToItsOwnFile)
{
    const std::wstring withoutDrive = path.substr(2);
    const std::wstring bystander = MakeFile(folder.Path() + withoutDrive + L":s");
    const NtAnswer answer(FileStreamInformation, NtAnswer::Streams({{L":s:$DATA", 1}}));
    ASSERT_TRUE(SetCurrentDirectoryW(folder.Path().c_str()));
    // "f:s" would be a file on drive F.
    for (const std::wstring& name : {withoutDrive, std::wstring(L"f")}) {
        const std::wstring own = MakeFile((name == L"f" ? MakeFile(folder / name) : path) + L":s");
        EXPECT_TRUE(FileHandle(name).DeleteStreams()) << name;
        EXPECT_FALSE(Exists(own)) << name;
    }
    SetCurrentDirectoryW(ProgramFolder().c_str());
    EXPECT_TRUE(Exists(bystander));

    std::wstring deleted;
    const auto watch = REDIRECT(DeleteFileW, [&](auto, const wchar_t* name) {
        deleted = name;
        return TRUE;
    });
    EXPECT_TRUE(FileHandle(LR"(C:\)").DeleteStreams());
    EXPECT_EQ(deleted, LR"(\\?\C:\:s)");
}

TEST_F(HandleTest, FoldersAndLinks)
{
    const auto tree = CreateHandle(folder / L"tree", HandleType::Folder);
    EXPECT_TRUE(tree->Create() && tree->Create());
    EXPECT_FALSE(FolderHandle(folder / LR"(no\parent)").Create());
    SetFileAttributesW(MakeFile(folder / LR"(tree\a\b\locked)").c_str(), FILE_ATTRIBUTE_READONLY);
    MakeFolder(folder / LR"(tree\c\d)");
    EXPECT_FALSE(tree->Delete(false));
    EXPECT_EQ(tree->LastError(), DWORD{ERROR_DIR_NOT_EMPTY});
    EXPECT_TRUE(tree->Delete(true));
    EXPECT_FALSE(Exists(folder / L"tree"));

    const auto link = CreateHandle(path, HandleType::Symlink);
    ASSERT_TRUE(link->Open(OpenMode::ReadWrite));
    EXPECT_EQ(link->Write(L"target", 1), 6U);
    EXPECT_EQ(link->Write(nullptr, 1), 0U);
    EXPECT_FALSE(link->SetValidDataLength(0));
    EXPECT_TRUE(link->Create());
    EXPECT_EQ(Content(path), "old");
    EXPECT_TRUE(file.Create());
    EXPECT_EQ(Content(path), "");
    EXPECT_EQ(CreateHandle(path, HandleType::OtherFile)->GetType(), HandleType::File);
}

// Wine cannot make a link, but it shows one that its host made.
void LinkFolder(const std::wstring& link, const std::wstring& target)
{
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) && Exists(link))
        return;
    const auto toUnix = std::bit_cast<char* (*)(const wchar_t*)>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name"));
    ASSERT_TRUE(toUnix);
    std::wstring command =
        FromUtf8(std::string(R"(Z:\bin\ln -s ")") + toUnix(target.c_str()) + "\" \"" + toUnix(link.c_str()) + '"');
    const Program unixProgram(command);
    ASSERT_TRUE(Eventually([&] { return Exists(link); }));
}

TEST_F(HandleTest, DeleteTreeNeverLeavesItsTree)
{
    const std::wstring precious = MakeFile(folder / LR"(outside\precious)");
    MakeFile(folder / LR"(tree\own)");
    LinkFolder(folder / LR"(tree\link)", folder / L"outside");
    // Windows trims dots and blanks off a name, and not alike at the end of a path and in its middle.
    for (const wchar_t* parent : {LR"(tree\)", L""}) {
        const std::wstring twin = LR"(\\?\)" + folder / parent + L"twin";
        MakeFile(twin + LR"(\own)");
        MakeFile(twin + LR"( .\own)");
        LinkFolder(twin + L' ', folder / L"outside");
    }
    LinkFolder(folder / L"link", folder / L"outside");
    ASSERT_TRUE(MakeFileInfo(folder / L"link")->IsReparsePoint());

    for (const wchar_t* name : {L"tree", L"link\\", L"link", L"twin .", L"twin \\"}) {
        std::ignore = DeleteTree(folder / name);
        EXPECT_TRUE(Exists(precious)) << name;
        MakeFile(precious);
    }
    EXPECT_THAT(NamesIn(folder / L"tree"), testing::IsSubsetOf({L"link", L"twin "})) << "Wine cannot remove a link";
    EXPECT_TRUE(Exists(folder / LR"(twin\own)"));

    const auto listing = REDIRECT(FindFirstFileW, [](auto, const wchar_t* pattern, auto) {
        ADD_FAILURE() << "listed " << pattern;
        return INVALID_HANDLE_VALUE;
    });
    EXPECT_FALSE(DeleteTree(L""));
}

TEST_F(HandleTest, AnAttachedLockMakesOperationsTakeTurns)
{
    file.AttachLock();
    ASSERT_TRUE(file.Open(OpenMode::Overwrite));
    std::atomic<int> inside = 0;
    const auto slow = REDIRECT(WriteFile, [&](auto real, auto... arguments) {
        EXPECT_EQ(++inside, 1);
        Sleep(50);
        --inside;
        return real(arguments...);
    });
    const std::jthread other([&] { file.Write("a", 1); });
    file.Write("b", 1);
}

TEST(HandleDeathTest, MisuseStopsTheProcess)
{
    EXPECT_DEATH(std::ignore = CreateHandle(L"x", HandleType{6}), "assert failed fs/util/Handle:50 ");
    FileHandle open(ProgramFolder());
    ASSERT_TRUE(open.Open(OpenMode::Query));
    EXPECT_DEATH(std::ignore = open.Create(), "assert failed fs/util/Handle:719 ");
}

}  // namespace
}  // namespace wexo
