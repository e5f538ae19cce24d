#include "support/ExtensionTest.h"

namespace {

using namespace support;
using testing::IsEmpty;

const std::wstring kClasses = LR"(Software\Classes\)";

RegistryValues ClassValues(ClassNumber number, const std::wstring& name, const std::wstring& module)
{
    const std::wstring key = kClasses + LR"(CLSID\)" + ClsidText(number);
    return {{key + L'|', name},
            {key + LR"(\InprocServer32|)", module},
            {key + LR"(\InprocServer32|ThreadingModel)", L"Apartment"}};
}

RegistryValues MenuValues(ClassNumber menu, ClassNumber icon, const std::wstring& name, const std::wstring& module)
{
    RegistryValues values = ClassValues(menu, name, module);
    values.merge(ClassValues(icon, name, module));
    for (const wchar_t* type : {L"*", L"lnkfile", L"Directory"})
        values[kClasses + type + LR"(\shellex\ContextMenuHandlers\)" + name + L'|'] = ClsidText(menu);
    values[kClasses + LR"(Plendor Wexo\shellex\IconHandler|)"] = ClsidText(icon);
    return values;
}

RegistryValues UserValues(const std::wstring& module)
{
    return MenuValues(UserMenu, UserIcon, L"Plendor Wexo 3.1.1", module);
}

RegistryValues MachineValues(const std::wstring& module)
{
    return MenuValues(MachineMenu, MachineIcon, L"Plendor Wexo Service 3.1.1", module);
}

RegistryValues OverlayValues(const std::wstring& module)
{
    RegistryValues values;
    for (const auto& [number, suffix] :
         {std::pair(ReadWriteOverlay, L"RW"), {ReadOnlyOverlay, L"RO"}, {DoneOverlay, L"Done"}}) {
        const std::wstring name = std::wstring(L" !Plendor Wexo 3.1.1") + suffix;
        values.merge(ClassValues(number, name, module));
        values[LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\ShellIconOverlayIdentifiers\)" + name + L'|'] =
            ClsidText(number);
    }
    return values;
}

// Looks at the registration in the real registry while it lasts, and for its keys afterwards.
void ExpectRegistration(const std::wstring& dll, const wchar_t* scope, HKEY root, const RegistryValues& expected,
                        const std::function<void()>& use)
{
    const auto keyOf = [](const std::wstring& value) { return value.substr(0, value.find(L'|')); };
    {
        const Registration registration(dll, scope);
        for (const auto& value : expected)
            EXPECT_THAT(ValuesUnder(root, keyOf(value.first)), testing::Contains(value));
        const Apartment apartment;
        use();
    }
    for (const auto& value : expected)
        EXPECT_FALSE(KeyExists(root, keyOf(value.first))) << value.first;
}

TEST(Regsvr32, OverlaysAnswerThroughCom)
{
    const std::wstring dll = BuiltDll(kOverlayDll);
    ExpectRegistration(dll, L"", HKEY_LOCAL_MACHINE, OverlayValues(dll), [] {
        const Overlays overlays;
        const ScratchRegistry registry;
        SetSwitch(L"EnableOverlay", 1);
        for (const wchar_t* source : kPropertySources) {
            const TempFolder folder;
            EXPECT_EQ(overlays.Of(MakeShare(folder / L"rw", ShareSettings().Encode(), source)), "read-write");
            EXPECT_EQ(overlays.Of(MakeShare(folder / L"ro", ShareSettings{.type = 1}.Encode(), source)), "read-only");
            EXPECT_EQ(overlays.Of(MakeFile(folder / LR"(ro\a.txt)")), "done");
        }
    });
}

void UseMenuAndIcon(ComPtr<IContextMenu> handler, const ComPtr<IExtractIconW>& icons)
{
    const TempFolder folder;
    StandInApplication application;
    const ContextMenu menu(std::move(handler));
    menu.Open({MakeShare(folder.Path())});
    EXPECT_EQ(menu.Summary(), "1 2 4 5");
    EXPECT_EQ(menu.Invoke(Download), S_OK);
    EXPECT_THAT(application.NextCommand(), testing::ElementsAre(testing::StartsWith("d6:actioni3e")));
    EXPECT_EQ(ExtractIcons(icons.Get(), MakePlaceholder(folder / L"a.txt.qplh", 50)).result, S_OK);
}

TEST(Regsvr32, MachineWideMenuAndIconAnswerThroughCom)
{
    const std::wstring dll = BuiltDll(kMenuDll);
    ExpectRegistration(dll, L"S", HKEY_LOCAL_MACHINE, MachineValues(dll), [] {
        UseMenuAndIcon(CoCreate<IContextMenu>(MachineMenu), CoCreate<IExtractIconW>(MachineIcon));
    });
}

// Wine's COM does not look at a user's classes, so this follows the keys by hand.
TEST(Regsvr32, PerUserKeysLeadToMenuAndIcon)
{
    const std::wstring dll = BuiltDll(kMenuDll);
    ExpectRegistration(dll, L"", HKEY_CURRENT_USER, UserValues(dll), [] {
        const std::wstring key = kClasses + LR"(CLSID\)" + ClsidText(UserMenu) + LR"(\InprocServer32)";
        Extension extension(ValuesUnder(HKEY_CURRENT_USER, key).at(key + L'|'));
        UseMenuAndIcon(extension.Create<IContextMenu>(UserMenu), extension.Create<IExtractIconW>(UserIcon));
        extension.Free();
    });
}

using InstallTest = MenuDllTest;

TEST_F(InstallTest, OnlyDllInstallRegistersAndOnlyACapitalSMeansTheMachine)
{
    EXPECT_EQ(extension.Call("DllRegisterServer"), S_OK);
    EXPECT_THAT(ValuesUnder(HKEY_CURRENT_USER), IsEmpty());
    for (const wchar_t* commandLine : {static_cast<const wchar_t*>(nullptr), L"", L"s", L"S "}) {
        EXPECT_EQ(extension.Install(commandLine), S_OK);
        EXPECT_EQ(extension.Call("DllUnregisterServer"), S_OK);
        EXPECT_EQ(ValuesUnder(HKEY_CURRENT_USER), UserValues(extension.Path()));
        EXPECT_THAT(ValuesUnder(HKEY_LOCAL_MACHINE), IsEmpty());
    }
}

TEST_F(InstallTest, TheMachineAfterTheUserGetsItsOwnKeysAndStaysChosen)
{
    EXPECT_EQ(extension.Install(nullptr), S_OK);
    EXPECT_EQ(extension.Install(L"S"), S_OK);
    EXPECT_EQ(ValuesUnder(HKEY_LOCAL_MACHINE), MachineValues(extension.Path()));

    EXPECT_EQ(extension.Uninstall(nullptr), S_OK);
    EXPECT_EQ(extension.Uninstall(nullptr), S_OK);
    EXPECT_THAT(ValuesUnder(HKEY_LOCAL_MACHINE), IsEmpty());
    EXPECT_EQ(ValuesUnder(HKEY_CURRENT_USER), UserValues(extension.Path()));
}

TEST_F(InstallTest, ClearsWhatAnEarlierOneLeftAndTellsTheShell)
{
    int notices = 0;
    const auto watch = REDIRECT_IN(extension.Module(), SHChangeNotify,
                                   [&](auto, LONG event, auto...) { notices += event == SHCNE_ASSOCCHANGED; });
    SetText(HKEY_CURRENT_USER, kClasses + LR"(CLSID\)" + ClsidText(UserMenu) + LR"(\Settings)", L"stale", L"x");
    EXPECT_EQ(extension.Install(nullptr), S_OK);
    EXPECT_EQ(ValuesUnder(HKEY_CURRENT_USER), UserValues(extension.Path()));
    EXPECT_EQ(notices, 2);
}

TEST_F(InstallTest, EndsAtTheFirstKeyOrValueThatIsRefused)
{
    int calls = 0;
    const auto refuseThird = [&](auto real, auto... arguments) {
        return ++calls == 3 ? ERROR_ACCESS_DENIED : real(arguments...);
    };
    for (const bool key : {true, false}) {
        calls = 0;
        const auto refusal = key ? REDIRECT_IN(extension.Module(), RegCreateKeyExW, refuseThird)
                                 : REDIRECT_IN(extension.Module(), RegSetValueExW, refuseThird);
        EXPECT_EQ(extension.Install(nullptr), E_FAIL);
        EXPECT_EQ(ValuesUnder(HKEY_CURRENT_USER).size(), 2U);
    }
}

TEST(Install, LeavesTheNeighboursAlone)
{
    for (const auto& [dll, scope, root, own] : {std::tuple(kMenuDll, L"", HKEY_CURRENT_USER, UserValues(L"")),
                                                {kMenuDll, L"S", HKEY_LOCAL_MACHINE, MachineValues(L"")},
                                                {kOverlayDll, L"", HKEY_LOCAL_MACHINE, OverlayValues(L"")}}) {
        const TempFolder folder;
        const ScratchRegistry registry;
        const Extension extension(MakeCopy(BuiltDll(dll), folder / dll));
        // Every key above ours has a value, and a subkey, of somebody else's.
        for (const auto& [name, data] : own) {
            for (std::size_t end = name.find(L'\\'); end != name.npos; end = name.find(L'\\', end + 1)) {
                if (const std::wstring key = name.substr(0, end); !own.contains(key + L'|')) {
                    SetText(root, key, L"neighbour", L"x");
                    SetText(root, key + LR"(\Neighbour)", L"", L"x");
                }
            }
        }
        // The keys of the other scope and of the other DLL are neighbours, too.
        for (const RegistryValues& others : {UserValues(L""), MachineValues(L""), OverlayValues(L"")}) {
            for (const auto& [name, data] : others) {
                if (name.ends_with(L'|') && !own.contains(name))
                    SetText(root, name.substr(0, name.size() - 1), L"", L"x");
            }
        }

        const RegistryValues neighbours = ValuesUnder(root);
        EXPECT_EQ(extension.Install(scope), S_OK);
        EXPECT_EQ(extension.Uninstall(scope), S_OK);
        EXPECT_EQ(ValuesUnder(root), neighbours) << dll << ' ' << scope;
    }
}

TEST(Install, RegistersTheWholePathUnderTheNameThatAnUpdateWillHave)
{
    const std::wstring longPath = LR"(C:\)" + std::wstring(300, L'x') + LR"(\a.dll)";
    const std::pair<std::wstring, std::wstring> cases[] = {{LR"(C:\a_new.dll)", LR"(C:\a.dll)"},
                                                           {LR"(C:\a_NEW.DLL)", LR"(C:\a_NEW.DLL)"},
                                                           {longPath, longPath},
                                                           {L"", L""}};
    for (const auto& [actual, registered] : cases) {
        for (const wchar_t* dll : {kMenuDll, kOverlayDll}) {
            const TempFolder folder;
            const ScratchRegistry registry;
            const Extension extension(MakeCopy(BuiltDll(dll), folder / dll));
            const auto location =
                REDIRECT_IN(extension.Module(), GetModuleFileNameW, [&](auto, HMODULE, wchar_t* path, DWORD size) {
                    lstrcpynW(path, actual.c_str(), static_cast<int>(size));
                    return std::min(size, static_cast<DWORD>(actual.size()));
                });
            EXPECT_EQ(extension.Install(L"S"), actual.empty() ? E_FAIL : S_OK);
            const RegistryValues expected = dll == kMenuDll ? MachineValues(registered) : OverlayValues(registered);
            EXPECT_EQ(ValuesUnder(HKEY_LOCAL_MACHINE), actual.empty() ? RegistryValues() : expected);
        }
    }
}

}  // namespace
