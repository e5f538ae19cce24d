// A host program, for what can only be seen from outside a process.
//
//   host menu DLL               prints the texts of a full menu
//   host log DLL FOLDER TAG     logs 300 overlay questions into an application-data folder
//   host exit DLL FOLDER        ends while objects, cached bitmaps and a thread that holds the log's lock are alive

#include <cstdio>

#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ScratchRegistry.h"
#include "support/ShellHost.h"
#include "support/StandInApplication.h"

using namespace support;

namespace {

void PrintMenu(const Extension& extension)
{
    const ScratchRegistry registry;
    const StandInApplication application;
    const TempFolder folder;
    const ContextMenu menu(extension.Create<IContextMenu>(UserMenu));
    menu.Open({MakeShare(folder.Path()), MakePlaceholder(folder / L"a.qplh", 50)});
    for (const ShownItem& item : menu.Items())
        std::printf("%s|", Utf8(item.text).c_str());
}

void LogQuestions(const Extension& extension, const std::wstring& folder, const std::wstring& tag)
{
    const ScratchRegistry registry;
    const Redirection applicationData = RedirectApplicationData(extension.Module(), folder);
    SetSwitch(L"ShellExtLog", 1);
    const auto overlay = extension.Create<IShellIconOverlayIdentifier>(DoneOverlay);

    MakeFile(folder + LR"(\ready\)" + tag);
    Require(Eventually([&] { return NamesIn(folder + LR"(\ready)").size() > 1; }), "meet the other process");
    for (int i = 0; i < 300; ++i)
        overlay->IsMemberOf((tag + std::to_wstring(i)).c_str(), 0);
}

[[noreturn]] void ExitAbruptly(const Extension& extension, const std::wstring& folder)
{
    const Apartment apartment;
    const auto icons = extension.Create<IExtractIconW>(UserIcon);
    Require(ExtractIcons(icons.Get(), MakePlaceholder(folder + LR"(\a.txt.qplh)", 50)).result == S_OK, "draw");
    const ContextMenu menu(extension.Create<IContextMenu>(UserMenu));

    // The log switch is read under the lock.
    std::atomic<bool> stuck = false;
    const auto trap = REDIRECT_IN(extension.Module(), RegOpenKeyExW, [&](auto...) {
        stuck = true;
        Sleep(INFINITE);
        return ERROR_TIMEOUT;
    });
    std::thread([&] { extension.Create<IExtractIconW>(UserIcon); }).detach();
    Require(Eventually([&] { return stuck.load(); }), "trap a thread");
    ExitProcess(42);
}

}  // namespace

int wmain(int count, wchar_t** values)
{
    const std::vector<std::wstring> arguments(values, values + count);
    const Extension extension(arguments.at(2));
    if (arguments[1] == L"menu")
        PrintMenu(extension);
    else if (arguments[1] == L"log")
        LogQuestions(extension, arguments.at(3), arguments.at(4));
    else
        ExitAbruptly(extension, arguments.at(3));
    return 0;
}
