#include "fs/util/WholeFile.h"

#include <gmock/gmock.h>

#include "support/Files.h"
#include "support/Redirect.h"

namespace wexo {
namespace {

using namespace support;

class WholeFileTest : public testing::Test {
protected:
    bool WriteNew() const { return WriteFileSafely(path, "new", 3); }

    void ExpectOnly(const char* content) const
    {
        EXPECT_EQ(Content(path), content);
        EXPECT_THAT(NamesIn(folder.Path()), testing::ElementsAre(L"file"));
    }

    // ReplaceFileW at its worst: it has moved the old version away, and then fails.
    static Redirection ReplaceFailsHalfWay()
    {
        return REDIRECT(ReplaceFileW, [](auto, const wchar_t* replaced, auto, const wchar_t* backup, auto...) {
            return !MoveFileW(replaced, backup);
        });
    }

    Redirection CopyBreaksOff() const
    {
        return REDIRECT(CopyFileW, [this](auto real, const wchar_t* from, const wchar_t* to, BOOL mustBeNew) {
            return to == path ? MakeFile(path, "n").empty() : real(from, to, mustBeNew);
        });
    }

    TempFolder folder;
    const std::wstring path = MakeFile(folder / L"file", "old");
};

TEST_F(WholeFileTest, ReadsWithATerminator)
{
    std::uint64_t size = 99;
    EXPECT_STREQ(ReadWholeFile(path, size).get(), "old");
    EXPECT_EQ(size, 3U);
    EXPECT_EQ(ReadWholeFile(folder / L"missing", size), nullptr);
    EXPECT_EQ(size, 0U);
    EXPECT_STREQ(ReadWholeFile(MakeFile(path, ""), size).get(), "");
    ResizeFile(path, (1LL << 32) + 1);
    EXPECT_EQ(ReadWholeFile(path, size), nullptr);
}

TEST_F(WholeFileTest, ReplacesOrCreatesWithoutLeftovers)
{
    EXPECT_TRUE(WriteNew());
    ExpectOnly("new");
    DeleteFileW(path.c_str());
    EXPECT_TRUE(WriteFileSafely(path, "", 0));
    ExpectOnly("");
    EXPECT_FALSE(WriteFileSafely(folder.Path(), "new", 3));
    EXPECT_FALSE(WriteFileSafely(path, "new", (1ULL << 32) + 3));
}

TEST_F(WholeFileTest, AShortWriteKeepsTheOldVersion)
{
    const auto full = REDIRECT(WriteFile, [](auto real, HANDLE file, const void* data, DWORD, auto... rest) {
        return real(file, data, 1, rest...);
    });
    EXPECT_FALSE(WriteNew());
    ExpectOnly("old");
}

TEST_F(WholeFileTest, CopiesWhenReplacingFails)
{
    const auto replace = ReplaceFailsHalfWay();
    EXPECT_TRUE(WriteNew());
    ExpectOnly("new");
}

TEST_F(WholeFileTest, KeepsTheOldVersionWhenCopyingFailsToo)
{
    const auto copy = CopyBreaksOff();
    for (const bool halfWay : {true, false}) {
        const auto replace = halfWay ? ReplaceFailsHalfWay() : REDIRECT(ReplaceFileW, FailWith(ERROR_ACCESS_DENIED));
        EXPECT_FALSE(WriteNew());
        ExpectOnly("old");
    }
}

TEST_F(WholeFileTest, LeavesNothingBesideALockedFile)
{
    const auto reader =
        Own(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(WriteNew());
    ExpectOnly("old");
}

TEST_F(WholeFileTest, LeavesANewVersionThatIsSomebodyElses)
{
    const auto reader = Own(CreateFileW(MakeFile(path + L".new").c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
    const auto watch = REDIRECT(DeleteFileW, [](auto, const wchar_t* name) {
        ADD_FAILURE() << "deleted " << name;
        return FALSE;
    });
    EXPECT_FALSE(WriteNew());
}

TEST_F(WholeFileTest, TheBackupTakesNoExistingFile)
{
    std::wstring firstChoice;
    {
        const auto watch = REDIRECT(ReplaceFileW, [&](auto real, auto old, auto fresh, auto backup, auto... rest) {
            firstChoice = backup;
            return real(old, fresh, backup, rest...);
        });
        ASSERT_TRUE(WriteNew());
    }
    MakeFile(firstChoice, "somebody's");
    EXPECT_TRUE(WriteNew());
    EXPECT_EQ(Content(firstChoice), "somebody's");
}

}  // namespace
}  // namespace wexo
