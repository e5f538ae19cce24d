/*
 * Checks that a file is read whole or not at all, and that writing leaves one whole version and no
 * helper files wherever it can. Each test starts with a folder holding one file with the text
 * "old". Redirections of ReplaceFileW, CopyFileW and WriteFile then fail, or let another writer
 * step in, at a chosen moment. The write tries to replace the file first and falls back on
 * copying, and the tests follow it to the point where copying fails too.
 */
#include "fs/util/WholeFile.h"

#include <gmock/gmock.h>

#include <thread>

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
        // MoveFileW answers nonzero on success, so the negation reports failure just when the move
        // has worked. The old text is then found only under the backup name.
        return REDIRECT(ReplaceFileW, [](auto, const wchar_t* replaced, auto, const wchar_t* backup, auto...) {
            return !MoveFileW(replaced, backup);
        });
    }

    Redirection CopyFailsLeaving(const char* content, DWORD error) const
    {
        return REDIRECT(CopyFileW, [=, this](auto real, const wchar_t* from, const wchar_t* to, BOOL mustBeNew) {
            // Only copies onto the file itself fail, with the given content left behind. While
            // this lasts, the old version cannot be brought back with CopyFileW either.
            if (to != path)
                return real(from, to, mustBeNew);
            MakeFile(path, content);
            return FailWith(error)();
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
    // Cut to 32 bits this size would be 1, and one byte would pass for the whole file.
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
    // Cut to 32 bits this size would be 3, and the call would seem to succeed.
    EXPECT_FALSE(WriteFileSafely(path, "new", (1ULL << 32) + 3));
}

TEST_F(WholeFileTest, AShortWriteKeepsTheOldVersion)
{
    // One byte is written and success reported, so only the count of written bytes gives the loss
    // away.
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

TEST_F(WholeFileTest, CopiesDespiteTheLockOfAWriterThatIsGone)
{
    const auto replace = REDIRECT(ReplaceFileW, FailWith(ERROR_ACCESS_DENIED));
    // The lock file exists but nobody has it open, so its mere presence must not stop the copy,
    // and it has to be gone afterwards.
    MakeFile(path + L".wexolock");
    EXPECT_TRUE(WriteNew());
    ExpectOnly("new");
}

TEST_F(WholeFileTest, KeepsTheOldVersionWhenCopyingFailsToo)
{
    const auto copy = CopyFailsLeaving("n", ERROR_DISK_FULL);
    // In the first round the old text waits under the backup name, in the second it is in the file
    // until the copy spoils it. Both ways it must return.
    for (const bool halfWay : {true, false}) {
        const auto replace = halfWay ? ReplaceFailsHalfWay() : REDIRECT(ReplaceFileW, FailWith(ERROR_ACCESS_DENIED));
        EXPECT_FALSE(WriteNew());
        ExpectOnly("old");
    }
}

// The error fits a copy that broke off as well as one that never started on what another writer had put there.
TEST_F(WholeFileTest, ADeniedCopyGivesUpNeitherVersion)
{
    const auto replace = REDIRECT(ReplaceFileW, FailWith(ERROR_ACCESS_DENIED));
    {
        const auto untouched = CopyFailsLeaving("old", ERROR_ACCESS_DENIED);
        EXPECT_FALSE(WriteNew());
        ExpectOnly("old");
    }
    // Now the file holds "n", which may be a broken copy or another writer's work. So it stays,
    // and the old text is kept under a second name, which the test does not prescribe.
    const auto copy = CopyFailsLeaving("n", ERROR_ACCESS_DENIED);
    EXPECT_FALSE(WriteNew());
    std::vector<std::optional<std::string>> contents;
    for (const std::wstring& name : NamesIn(folder.Path()))
        contents.push_back(Content(folder / name));
    EXPECT_THAT(contents, testing::UnorderedElementsAre("n", "old"));
    EXPECT_EQ(Content(path), "n");
}

TEST_F(WholeFileTest, LeavesNothingBesideALockedFile)
{
    const auto reader =
        Own(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(WriteNew());
    ExpectOnly("old");
}

TEST_F(WholeFileTest, AFileThatVanishedIsCreatedByTheCopyUnlessItIsBack)
{
    const auto vanish = REDIRECT(ReplaceFileW, [](auto real, const wchar_t* replaced, auto... rest) {
        return DeleteFileW(replaced) && real(replaced, rest...);
    });
    EXPECT_TRUE(WriteNew());
    ExpectOnly("new");

    // The redirection above is still in force, so the file is missing when the copy is called and
    // reappears just before it runs. The copy must refuse to overwrite it.
    const auto overtaken = REDIRECT(CopyFileW, [this](auto real, auto... arguments) {
        MakeFile(path, "somebody's");
        return real(arguments...);
    });
    EXPECT_FALSE(WriteNew());
    ExpectOnly("somebody's");
}

TEST_F(WholeFileTest, ACopyThatNeverStartedUndoesNoOtherWrite)
{
    for (const bool halfWay : {true, false}) {
        const auto replace = halfWay ? ReplaceFailsHalfWay() : REDIRECT(ReplaceFileW, FailWith(ERROR_ACCESS_DENIED));
        // With these errors the copy has not touched the file, unlike with a full disk, so what is
        // there belongs to another writer and the old version is not put back.
        for (const int error : {ERROR_FILE_NOT_FOUND, ERROR_SHARING_VIOLATION}) {
            MakeFile(path, "old");
            const auto copy = CopyFailsLeaving("somebody's", static_cast<DWORD>(error));
            EXPECT_FALSE(WriteNew());
            ExpectOnly("somebody's");
        }
    }
}

TEST_F(WholeFileTest, LeavesANewVersionThatIsSomebodyElses)
{
    std::wstring taken;
    const auto next = REDIRECT(ReplaceFileW, [&](auto real, auto old, const wchar_t* fresh, auto... rest) {
        const BOOL replaced = real(old, fresh, rest...);
        // The replacement has used up the new file's name, and another writer takes it at once.
        // Tidying up by name alone would delete that writer's file.
        taken = MakeFile(fresh, "somebody's");
        return replaced;
    });
    EXPECT_TRUE(WriteNew());
    const std::wstring first = taken;
    EXPECT_TRUE(WriteNew());
    EXPECT_EQ(Content(first), "somebody's");
}

TEST_F(WholeFileTest, TwoWritersLeaveOneWholeVersion)
{
    // The lengths and letters differ, so that a mixture or a leftover tail is noticed. One writer
    // may fail, but a reported success needs one of these in full.
    const std::string versions[] = {std::string(100, 'a'), std::string(200'000, 'b')};
    for (int round = 0; round < 600 && !HasFailure(); ++round) {
        MakeFile(path, "old");
        // A reader that keeps the file from being renamed makes both writers copy.
        const Handle reader = round % 2
                                  ? Own(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                    nullptr, OPEN_EXISTING, 0, nullptr))
                                  : nullptr;
        std::atomic<int> arrived = 0;
        std::atomic<int> successes = 0;
        const auto write = [&](const std::string& version) {
            Meet(arrived, 2);
            successes += WriteFileSafely(path, version.data(), version.size());
        };
        std::thread other(write, std::cref(versions[0]));
        write(versions[1]);
        other.join();

        const std::optional<std::string> content = Content(path);
        EXPECT_TRUE(successes ? content == versions[0] || content == versions[1] : content == "old") << round;
        EXPECT_THAT(NamesIn(folder.Path()), testing::ElementsAre(L"file")) << round;
    }
}

TEST_F(WholeFileTest, TheBackupTakesNoExistingFile)
{
    // The first write only reveals the backup name it picks. The block ends the watch before the
    // second write, which would otherwise change this variable.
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
