// A host program, for what can only be seen from outside a process.
//
//   host menu DLL [TEXT]        prints the texts of a full menu, and fails unless the first is TEXT
//   host log DLL FOLDER TAG     logs 300 overlay questions into an application-data folder
//   host MANNER DLL FOLDER      leaves while objects and cached bitmaps are alive, with 42 if the DLL behaves:
//        exit                   ends while a thread holds the log's lock
//        release-late           the same, and releases its objects after the DLL has been told
//        unload                 frees the DLL

#include <cstdio>

#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ScratchRegistry.h"
#include "support/ShellHost.h"
#include "support/StandInApplication.h"

#include <gdiplus.h>

using namespace support;
using Gdiplus::DllExports::GdipDisposeImage;

namespace {

// Answers the first text.
std::wstring PrintMenu(const Extension& extension)
{
    const ScratchRegistry registry;
    const StandInApplication application;
    const TempFolder folder;
    const ContextMenu menu(extension.Create<IContextMenu>(UserMenu));
    menu.Open({MakeShare(folder.Path()), MakePlaceholder(folder / L"a.qplh", 50)});
    for (const ShownItem& item : menu.Items())
        std::printf("%s|", Utf8(item.text).c_str());
    return menu.Items().at(0).text;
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

void Terminate(UINT code)
{
    TerminateProcess(GetCurrentProcess(), code);
}

[[noreturn]] void Leave(Extension& extension, const std::wstring& manner, const std::wstring& folder)
{
    const Apartment apartment;
    auto icons = extension.Create<IExtractIconW>(UserIcon);
    Require(ExtractIcons(icons.Get(), MakePlaceholder(folder + LR"(\a.txt.qplh)", 50)).result == S_OK, "draw");
    auto menu = extension.Create<IContextMenu>(UserMenu);
    if (manner == L"unload")
        Terminate(extension.Unload() && GetModuleHandleW(L"gdiplus.dll") ? 42 : 1);

    const auto noDrawing = REDIRECT_IN(extension.Module(), GdipDisposeImage, [](auto...) {
        Terminate(2);
        return Gdiplus::Ok;
    });

    // The log switch is read under the lock.
    std::atomic<bool> stuck = false;
    const auto trap = REDIRECT_IN(extension.Module(), RegOpenKeyExW, [&](auto...) {
        stuck = true;
        Sleep(INFINITE);
        return ERROR_TIMEOUT;
    });
    std::thread([&] { extension.Create<IExtractIconW>(UserIcon); }).detach();
    Require(Eventually([&] { return stuck.load(); }), "trap a thread");
    if (manner == L"release-late") {
        // The loader's call, made by hand: in a real exit Wine would let it walk through the lock, unlike Windows.
        const Image image(extension.Module());
        const void* entry = image.At<void>(image.Headers().OptionalHeader.AddressOfEntryPoint);
        std::bit_cast<BOOL(WINAPI*)(HMODULE, DWORD, const void*)>(entry)(extension.Module(), DLL_PROCESS_DETACH, entry);
        icons.Reset();
        menu.Reset();
        Terminate(42);
    }
    ExitProcess(42);
}

}  // namespace

int wmain(int count, wchar_t** values)
{
    const std::vector<std::wstring> arguments(values, values + count);
    Extension extension(arguments.at(2));
    if (arguments[1] == L"menu") {
        const std::wstring first = PrintMenu(extension);
        return count > 3 && first != arguments[3] ? 1 : 0;
    }
    if (arguments[1] == L"log")
        LogQuestions(extension, arguments.at(3), arguments.at(4));
    else
        Leave(extension, arguments[1], arguments.at(3));
    return 0;
}
