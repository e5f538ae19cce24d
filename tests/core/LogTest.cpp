#include "core/Log.h"

#include <gmock/gmock.h>

#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/NtAnswer.h"
#include "support/ScratchRegistry.h"

namespace wexo {

const wchar_t LogFileName[] = LR"(\Test.log)";

namespace {

using namespace support;
using namespace std::literals;
using testing::ElementsAre;

constexpr wchar_t kStart[] = L"=== start ===";
constexpr wchar_t kEnd[] = L"==== end ====";
constexpr std::int64_t kLimit = 104'857'600;

class LogTest : public testing::Test {
protected:
    ~LogTest() override { DestroyLogger(); }

    static bool Switch(DWORD value)
    {
        SetSwitch(L"ShellExtLog", value);
        CreateLogger();
        return RefreshLogSwitch();
    }

    // Logs one line that brings the file to this size.
    void GrowTo(std::int64_t size) const
    {
        const auto startSize = static_cast<std::int64_t>(2 * (LogLines(path).at(0).size() + 2));
        ResizeFile(path, size - startSize);
        LogMessage(kStart);
    }

    TempFolder folder;
    ScratchRegistry registry;
    Redirection applicationData = RedirectApplicationData(GetModuleHandleW(nullptr), folder.Path());
    const std::wstring path = folder / LR"(Plendor Wexo\Test.log)";
};

TEST_F(LogTest, FollowsTheSwitch)
{
    SetSwitch(L"ShellExtLog", 1);
    EXPECT_FALSE(RefreshLogSwitch()) << "there is no logger yet";
    LogMessage(L"too early");

    EXPECT_TRUE(Switch(1));
    LogMessage(L"%d%% of %s", 40, L"\u4E2D %d");
    EXPECT_TRUE(Switch(2));
    EXPECT_FALSE(Switch(0));
    LogMessage(L"not even formatted: %B");
    EXPECT_TRUE(Switch(1));
    DestroyLogger();

    EXPECT_THAT(LogMessages(path), ElementsAre(kStart, L"40% of \u4E2D %d", kEnd, kStart, kEnd));
    EXPECT_THAT(Utf8(LogLines(path)[0]),
                testing::HasSubstr(" (unit_tests.exe:" + std::to_string(GetCurrentProcessId()) + ") "));
}

TEST_F(LogTest, OnlyADwordSwitchesItOn)
{
    CreateLogger();
    for (const auto& [type, data] :
         {std::pair(REG_SZ, "1\0\0\0"s), {REG_QWORD, "\1\0\0\0\0\0\0\0"s}, {REG_DWORD, "\1\0\0\0\0"s}}) {
        SetValue(HKEY_CURRENT_USER, kSettingsKey, L"ShellExtLog", static_cast<DWORD>(type), data);
        EXPECT_FALSE(RefreshLogSwitch());
    }
    EXPECT_THAT(NamesIn(folder.Path()), testing::IsEmpty());
}

TEST_F(LogTest, AFailedOpeningIsTriedAgain)
{
    const std::wstring obstacle = MakeFile(folder / L"Plendor Wexo");
    EXPECT_FALSE(Switch(1));
    DeleteFileW(obstacle.c_str());
    EXPECT_TRUE(RefreshLogSwitch());
}

TEST_F(LogTest, RotatesAboveTheLimit)
{
    Switch(1);
    GrowTo(kLimit);
    EXPECT_FALSE(Exists(path + L".old"));
    LogMessage(L"");
    EXPECT_TRUE(Exists(path + L".old"));
    EXPECT_THAT(LogMessages(path), ElementsAre(kStart));

    MakeFile(path + L".old", "the first");
    GrowTo(kLimit + 2);
    EXPECT_EQ(Content(path + L".old"), "the first");
    EXPECT_THAT(LogMessages(path), ElementsAre(kStart));
}

TEST_F(LogTest, ADeletedFileSuspendsIt)
{
    Switch(1);
    {
        const NtAnswer deleted(FileStandardInformation, [](void* buffer, ULONG) {
            static_cast<FILE_STANDARD_INFORMATION*>(buffer)->DeletePending = TRUE;
            return 0;
        });
        LogMessage(L"noticed");
    }
    EXPECT_TRUE(RefreshLogSwitch());
    LogMessage(L"suspended");
    Switch(0);
    Switch(1);
    EXPECT_THAT(LogMessages(path), ElementsAre(kStart, kStart));
}

}  // namespace
}  // namespace wexo
