#include "support/ExtensionTest.h"

#include <winnetwk.h>

namespace {

using namespace support;
using testing::ElementsAre;

class CommandTest : public MenuDllTest {
protected:
    HRESULT Pick(UINT_PTR command, const Paths& paths = {LR"(C:\A)"}) const
    {
        const ContextMenu menu = NewMenu();
        menu.Open(paths);
        return menu.Invoke(command);
    }

    // Makes the module's clock advance by a second at every reading.
    Redirection HurryClock()
    {
        return REDIRECT_IN(extension.Module(), GetTickCount64, [this](auto) { return 1000 * seconds++; });
    }

    static constexpr char kShareOfA[] = R"(d6:actioni7e5:filesl4:C:\Ae4:lasti1ee)";
    std::atomic<ULONGLONG> seconds = 0;
};

TEST_F(CommandTest, EachCommandArrivesAsItsMessages)
{
    StandInApplication application;
    const std::wstring longPath = L"C:\\" + std::wstring(9997, L'x');
    const Paths paths = {L"C:\\\u00E9", longPath};
    EXPECT_EQ(Pick(Share, paths), S_OK);
    EXPECT_THAT(application.NextCommand(), ElementsAre("d6:actioni7e5:filesl5:C:\\\xC3\xA9"
                                                       "10000:" +
                                                       Utf8(longPath) + "e4:lasti1ee"));

    for (const auto& [command, action] :
         {std::pair(Download, "3"), {CancelDownload, "4"}, {RemoveFromThisDevice, "5"}, {RemoveFromAllDevices, "6"}}) {
        const std::string start = std::string("d6:actioni") + action + 'e';
        EXPECT_EQ(Pick(command, paths), S_OK);
        EXPECT_THAT(application.NextCommand(), ElementsAre(start + "4:path5:C:\\\xC3\xA9"
                                                                   "e",
                                                           start + "4:lasti1e4:path10000:" + Utf8(longPath) + 'e'));
    }
}

TEST_F(CommandTest, AMappedDriveIsSentByItsNetworkName)
{
    StandInApplication application;
    const auto mapped =
        REDIRECT_IN(extension.Module(), WNetGetUniversalNameW, [](auto, auto, DWORD, void* buffer, auto) {
            static wchar_t name[] = LR"(\\s\A)";
            static_cast<UNIVERSAL_NAME_INFOW*>(buffer)->lpUniversalName = name;
            return DWORD{NO_ERROR};
        });
    for (const Command command : {Share, Download}) {
        Pick(command);
        EXPECT_THAT(application.NextCommand(), ElementsAre(testing::HasSubstr(R"(5:\\s\Ae)")));
    }
}

TEST_F(CommandTest, NothingIsSentForAnythingButOurCommands)
{
    StandInApplication application;
    for (const UINT_PTR verb : {UINT_PTR{0}, UINT_PTR{6}, UINT_PTR{0x10001}, reinterpret_cast<UINT_PTR>("open")})
        EXPECT_EQ(Pick(verb), E_INVALIDARG);
    EXPECT_EQ(NewMenu().handler->InvokeCommand(nullptr), E_INVALIDARG);
    EXPECT_EQ(Pick(Download, {}), S_OK);
    ASSERT_TRUE(extension.Unload());
    EXPECT_TRUE(application.IsIdle());
}

TEST_F(CommandTest, TheServerMayNotActAsTheUserAndAFailedWriteStopsNothing)
{
    StandInApplication application;
    std::atomic<DWORD> flags = 0;
    const auto open = REDIRECT_IN(extension.Module(), CreateFileW, [&](auto real, auto... arguments) {
        flags = std::get<5>(std::tuple(arguments...));
        return real(arguments...);
    });
    int writes = 0;
    const auto write = REDIRECT_IN(extension.Module(), WriteFile,
                                   [&](auto real, auto... arguments) { return ++writes != 1 && real(arguments...); });
    Pick(Download, {L"a", L"b"});
    EXPECT_THAT(application.NextCommand(), ElementsAre("d6:actioni3e4:lasti1e4:path1:be"));
    EXPECT_EQ(flags, DWORD{SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION});
}

TEST_F(CommandTest, AWorkerWaitsForABusyPipeAndKeepsTheModuleLoaded)
{
    StandInApplication application;
    Handle otherClient = application.Occupy();
    EXPECT_EQ(Pick(Share), S_OK);
    extension.Free();
    Sleep(500);
    EXPECT_TRUE(extension.IsLoaded());

    otherClient.reset();
    EXPECT_THAT(application.NextCommand(), ElementsAre(kShareOfA));
    EXPECT_TRUE(extension.Unload());
}

TEST_F(CommandTest, ABusyPipeIsGivenUpAfterThirtySeconds)
{
    const StandInApplication application;
    const Handle otherClient = application.Occupy();
    const auto clock = HurryClock();
    Pick(Share);
    ASSERT_TRUE(extension.Unload());
    EXPECT_EQ(seconds, 31U);
}

TEST_F(CommandTest, AWorkerThatCannotStartIsAFailure)
{
    const StandInApplication application;
    const auto noThreads = REDIRECT_IN(extension.Module(), CreateThread, FailWith(ERROR_NOT_ENOUGH_MEMORY, HANDLE{}));
    EXPECT_EQ(Pick(Share), E_FAIL);
    EXPECT_TRUE(extension.Unload());
}

TEST_F(CommandTest, TheUsersApplicationIsStartedOnDemand)
{
    MakeCopy(StandInProgram(), folder / LR"(my apps\Plendor Wexo.exe)");
    SetInstallLocation(HKEY_CURRENT_USER, folder / LR"(my apps\)");
    const auto watch = REDIRECT_IN(extension.Module(), CreateProcessW, [](auto real, auto... arguments) {
        EXPECT_FALSE(std::get<4>(std::tuple(arguments...))) << "the host's handles must not be inherited";
        return real(arguments...);
    });
    EXPECT_EQ(MenuFor({folder.Path()}), "1");
    EXPECT_EQ(Pick(Share), S_OK);

    const std::wstring received = folder / LR"(my apps\)" + kReceivedFile;
    ASSERT_TRUE(Eventually([&] { return Exists(received); }));
    EXPECT_EQ(Content(received), std::string(kShareOfA) + '\n');
}

TEST_F(CommandTest, AnApplicationThatNeverAnswersIsGivenUpAfterThirtySeconds)
{
    MakeFile(folder / L"Plendor Wexo.exe");
    SetInstallLocation(HKEY_CURRENT_USER, folder.Path());
    const auto started = REDIRECT_IN(extension.Module(), CreateProcessW, [](auto...) { return TRUE; });
    const auto clock = HurryClock();
    Pick(Share);
    ASSERT_TRUE(extension.Unload());
    EXPECT_EQ(seconds, 31U);
}

TEST_F(CommandTest, NothingIsStartedFromAnEmptyOrRelativeLocation)
{
    SetInstallLocation(HKEY_CURRENT_USER, folder.Path());
    NewMenu();  // settles the scope

    const auto everywhere = REDIRECT_IN(extension.Module(), GetFileAttributesW, [](auto real, const wchar_t* path) {
        return std::wstring_view(path).ends_with(L"Wexo.exe") ? DWORD{FILE_ATTRIBUTE_NORMAL} : real(path);
    });
    std::atomic<int> starts = 0;
    const auto watch = REDIRECT_IN(extension.Module(), CreateProcessW, [&](auto...) { return ++starts == 0; });
    const Redirection workers = AwaitWorkers(extension);
    for (const wchar_t* location : {L"", L"apps", LR"(\apps)", L"C:apps", LR"(C:\apps)"}) {
        EXPECT_EQ(starts, 0) << "before " << location;
        SetInstallLocation(HKEY_CURRENT_USER, location);
        EXPECT_EQ(Pick(Share), S_OK);
    }
    EXPECT_EQ(starts, 1);
}

// The scope shows in whom the menu is willing to talk to.
class ScopeTest : public CommandTest {
protected:
    std::string Scope() const
    {
        const auto shown = [&] { return NewMenu().Open({}) != E_NOTIMPL; };
        if (shown())
            return "user";
        const StandInApplication usersApplication(kUserEndpoint);
        return shown() ? "undetermined" : "machine";
    }
};

TEST_F(ScopeTest, IsProbedUntilItIsDetermined)
{
    EXPECT_EQ(Scope(), "undetermined");
    SetText(HKEY_CURRENT_USER, kUninstallKey, L"InstallLocation", LR"(C:\a)", REG_EXPAND_SZ);
    EXPECT_EQ(Scope(), "undetermined");
    SetInstallLocation(HKEY_CURRENT_USER, std::wstring(260, L'x'));
    EXPECT_EQ(Scope(), "undetermined");
    SetInstallLocation(HKEY_CURRENT_USER, std::wstring(259, L'x'));
    EXPECT_EQ(Scope(), "user");
    SetInstallLocation(HKEY_CURRENT_USER, L"");
    SetInstallLocation(HKEY_LOCAL_MACHINE, LR"(C:\a)");
    EXPECT_EQ(Scope(), "user");
}

TEST_F(ScopeTest, WithBothInstallationsTheLoadedFileDecides)
{
    MakeCopy(extension.Path(), folder / L"other\\" + kMenuDll);
    SetInstallLocation(HKEY_CURRENT_USER, folder / L"other");
    SetInstallLocation(HKEY_LOCAL_MACHINE, folder / L"missing");
    EXPECT_EQ(Scope(), "undetermined");
    SetInstallLocation(HKEY_LOCAL_MACHINE, folder / LR"(other\..\BIN)");
    EXPECT_EQ(Scope(), "machine");
}

TEST_F(ScopeTest, WithBothInstallationsTheUsersFileMeansTheUser)
{
    MakeCopy(extension.Path(), folder / L"other\\" + kMenuDll);
    SetInstallLocation(HKEY_CURRENT_USER, folder / L"bin");
    SetInstallLocation(HKEY_LOCAL_MACHINE, folder / L"other");
    EXPECT_EQ(Scope(), "user");
}

TEST_F(ScopeTest, TheThirtyTwoBitViewIsOnlyForAMissingKey)
{
    SetInstallLocation(HKEY_LOCAL_MACHINE, LR"(C:\a)");
    SetText(HKEY_LOCAL_MACHINE, L"Bare", L"other", L"value");
    const wchar_t* in64BitView = L"Bare";
    const auto views =
        REDIRECT_IN(extension.Module(), RegOpenKeyExW,
                    [&](auto real, HKEY root, const wchar_t* key, DWORD, REGSAM access, HKEY* out) {
                        return real(root, access & KEY_WOW64_32KEY ? key : in64BitView, 0, KEY_READ, out);
                    });
    EXPECT_EQ(Scope(), "undetermined");
    in64BitView = L"Missing";
    EXPECT_EQ(Scope(), "machine");
}

TEST_F(ScopeTest, ChoosesThePipe)
{
    StandInApplication service(kServiceEndpoint);
    Pick(Share);
    EXPECT_THAT(service.NextCommand(), ElementsAre(kShareOfA));

    StandInApplication usersApplication(kUserEndpoint);
    Pick(Share);
    EXPECT_THAT(usersApplication.NextCommand(), ElementsAre(kShareOfA));

    SetInstallLocation(HKEY_LOCAL_MACHINE, folder.Path());
    Pick(Share);
    EXPECT_THAT(service.NextCommand(), ElementsAre(kShareOfA));
}

TEST_F(ScopeTest, AServiceIsNeverStarted)
{
    SetSwitch(L"ShellExtLog", 1);
    SetInstallLocation(HKEY_LOCAL_MACHINE, folder.Path());
    const auto noThreads = REDIRECT_IN(extension.Module(), CreateThread, FailWith(ERROR_NOT_ENOUGH_MEMORY, HANDLE{}));
    EXPECT_EQ(Pick(Share), S_OK);
    EXPECT_EQ(Logged(L"ShellExtCM.log").back(), L"Context menu: menu will not be shown. No pipe and scope isn't USER");
}

}  // namespace
