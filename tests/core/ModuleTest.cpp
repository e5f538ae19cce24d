// What both DLLs are as files and as COM servers.

#include "support/ExtensionTest.h"

namespace {

using namespace support;
using testing::ElementsAre;

struct Deliverable {
    const char* name;
    const wchar_t* dll;
    const wchar_t* log;
    std::set<int> classes;
};

class ModuleTest : public testing::WithParamInterface<Deliverable>, public ExtensionTest {
protected:
    ModuleTest() : ExtensionTest(GetParam().dll) {}

    const ClassNumber firstClass = static_cast<ClassNumber>(*GetParam().classes.begin());
    const Image image{extension.Module()};
};

INSTANTIATE_TEST_SUITE_P(
    Both, ModuleTest,
    testing::Values(Deliverable{"Menu", kMenuDll, L"ShellExtCM.log", {UserMenu, UserIcon, MachineMenu, MachineIcon}},
                    Deliverable{
                        "Overlay", kOverlayDll, L"ShellExtIO.log", {ReadWriteOverlay, ReadOnlyOverlay, DoneOverlay}}),
    [](const auto& info) { return info.param.name; });

TEST_P(ModuleTest, ExportsExactlyFiveFunctions)
{
    const auto& exports = *image.Directory<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT);
    std::vector<std::string> byOrdinal(exports.NumberOfFunctions);
    for (DWORD i = 0; i < exports.NumberOfNames; ++i)
        byOrdinal.at(image.At<WORD>(exports.AddressOfNameOrdinals)[i]) =
            image.At<char>(image.At<DWORD>(exports.AddressOfNames)[i]);
    EXPECT_EQ(exports.Base, 1U);
    EXPECT_THAT(byOrdinal, ElementsAre("DllGetClassObject", "DllInstall", "DllRegisterServer", "DllUnregisterServer",
                                       "GetExtVersion"));

    std::int32_t version = 0;
    EXPECT_EQ(extension.Call("GetExtVersion", &version), S_OK);
    EXPECT_EQ(version, 3);
    EXPECT_EQ(extension.Call("GetExtVersion", static_cast<void*>(nullptr)), E_POINTER);
}

TEST_P(ModuleTest, IsSmallHardenedAndNeedsOnlyWindows)
{
    const std::string file = Content(extension.Path()).value();
    EXPECT_LE(file.size(), 1U << 20);
    EXPECT_EQ(image.Headers().FileHeader.NumberOfSymbols, 0U);
    EXPECT_NE(file.find(std::string("\x09\x04\x00\xC0", 4)), file.npos) << "the status of a smashed stack";
    EXPECT_EQ(file.find("CryptAcquireContext"), file.npos) << "which would load DLLs under the loader lock";
    constexpr WORD kHardened = IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE | IMAGE_DLLCHARACTERISTICS_NX_COMPAT;
    EXPECT_EQ(image.Headers().OptionalHeader.DllCharacteristics & kHardened, kHardened);

    std::set<std::string> allowed = {"advapi32.dll", "kernel32.dll", "msvcrt.dll", "ntdll.dll",
                                     "shell32.dll",  "shlwapi.dll",  "ws2_32.dll"};
    if (firstClass == UserMenu)
        allowed.insert({"gdi32.dll", "gdiplus.dll", "mpr.dll", "ole32.dll", "user32.dll"});
    for (auto* library = image.Directory<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT); library->Name;
         ++library) {
        std::string name = image.At<char>(library->Name);
        EXPECT_THAT(allowed, testing::Contains(CharLowerA(name.data())));
    }
}

TEST_P(ModuleTest, ServesItsOwnClassesOnly)
{
    for (int number = 0; number <= 7; ++number) {
        ComPtr<IUnknown> object;
        EXPECT_EQ(extension.TryCreate(static_cast<ClassNumber>(number), IID_IUnknown, Out(object)),
                  GetParam().classes.contains(number) ? S_OK : CLASS_E_CLASSNOTAVAILABLE)
            << number;
        if (object) {
            EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
        }
    }

    void* object = this;
    EXPECT_EQ(extension.GetClassObject(firstClass, IID_IContextMenu, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(extension.GetClassObject(firstClass, IID_IClassFactory, nullptr), E_POINTER);
    EXPECT_EQ(extension.TryCreate(firstClass, IID_IClassFactory, &object), E_NOINTERFACE);
}

TEST_P(ModuleTest, LogsFromItsFirstClassObjectUntilItIsUnloaded)
{
    const auto touch = [&] {
        ComPtr<IClassFactory> factory;
        extension.GetClassObject(firstClass, IID_IClassFactory, Out(factory));
    };
    SetSwitch(L"ShellExtLog", 1);
    extension.Install(nullptr);
    EXPECT_THAT(Logged(GetParam().log), testing::IsEmpty());
    touch();

    // From here on the switch is the machine's.
    extension.Uninstall(L"S");
    touch();
    SetSwitch(L"ShellExtLog", 1, HKEY_LOCAL_MACHINE);
    touch();
    ASSERT_TRUE(extension.Unload());
    EXPECT_THAT(Logged(GetParam().log),
                ElementsAre(L"=== start ===", L"==== end ====", L"=== start ===", L"==== end ===="));
}

}  // namespace
