// Fixtures for the tests that load the built DLLs.
#pragma once

#include <gmock/gmock.h>

#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ScratchRegistry.h"
#include "support/ShellHost.h"
#include "support/StandInApplication.h"

namespace support {

// A folder, a registry and an application-data folder that no other test sees, and a private copy of one DLL.
class ExtensionTest : public testing::Test {
protected:
    explicit ExtensionTest(const wchar_t* dll) : extension(MakeCopy(BuiltDll(dll), folder / L"bin\\" + dll)) {}

    [[nodiscard]] std::vector<std::wstring> Logged(const wchar_t* logName) const
    {
        return LogMessages(folder / L"Plendor Wexo\\" + logName);
    }

    Apartment apartment;
    TempFolder folder;
    ScratchRegistry registry;
    Extension extension;
    Redirection applicationData = RedirectApplicationData(extension.Module(), folder.Path());
};

class MenuDllTest : public ExtensionTest {
protected:
    MenuDllTest() : ExtensionTest(kMenuDll) {}

    ContextMenu NewMenu() const { return ContextMenu(extension.Create<IContextMenu>(UserMenu)); }
    ComPtr<IExtractIconW> NewIconHandler() const { return extension.Create<IExtractIconW>(UserIcon); }

    [[nodiscard]] std::string MenuFor(const Paths& paths) const
    {
        const ContextMenu menu = NewMenu();
        menu.Open(paths);
        return menu.Summary();
    }
};

// Makes InvokeCommand return only when its worker has ended.
inline Redirection AwaitWorkers(const Extension& extension)
{
    return REDIRECT_IN(extension.Module(), CreateThread, [](auto real, auto... arguments) {
        const HANDLE thread = real(arguments...);
        WaitForSingleObject(thread, INFINITE);
        return thread;
    });
}

inline std::wstring HostProgram()
{
    return ProgramFolder() + LR"(\host.exe)";
}

inline std::wstring CommandLine(const std::vector<std::wstring>& words)
{
    std::wstring line;
    for (const std::wstring& word : words)
        line += L'"' + word + L"\" ";
    return line;
}

}  // namespace support
