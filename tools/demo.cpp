// Plays Explorer for both DLLs: demo PICTURE.png
// It changes the real registry and drive C:, so ./dev runs it in a Wine prefix that is thrown away.

#include <cstdio>

#include "DemoPicture.h"
#include "support/Files.h"
#include "support/Redirect.h"
#include "support/ScratchRegistry.h"
#include "support/StandInApplication.h"

#include <commctrl.h>
#include <commoncontrols.h>
#include <shellapi.h>

using namespace support;

namespace {

Pixels SystemIconOf(const std::wstring& path)
{
    SHFILEINFOW info{};
    ComPtr<IImageList> list;
    HICON icon = nullptr;
    // Each step needs what the one before it delivered: the index in info, then the list, then the
    // icon. The && stops at the first failure, so no later call works with an unset value.
    Require(SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX) &&
                SUCCEEDED(SHGetImageList(SHIL_JUMBO, kIid<IImageList>, Out(list))) &&
                SUCCEEDED(list->GetIcon(info.iIcon, ILD_NORMAL, &icon)),
            "get the system's icon");
    // GetIcon hands out an icon that the caller has to destroy, so it is passed to Own.
    return PixelsOf(Own(icon));
}

// Asks the extensions about one item, and prints the answers.
demo::Item Inspect(const std::wstring& path, const std::wstring& note)
{
    // The name is what follows the last backslash: C:\Shares\Projects becomes Projects. Without a
    // backslash, npos + 1 wraps to 0 and the whole path is taken.
    demo::Item item{path.substr(path.rfind(L'\\') + 1), note, {}, {}, {}};

    const FileIcons icons = ExtractIcons(CoCreate<IExtractIconW>(MachineIcon).Get(), path);
    // The handler has to draw placeholders and to decline everything else with E_NOTIMPL. Any
    // other answer ends the demo.
    Require(icons.result == (path.ends_with(L".qplh") ? S_OK : E_NOTIMPL), "get a placeholder's icon");
    // For an item the handler declined there is no large icon, and the system's own is shown
    // instead.
    item.icon = icons.large ? PixelsOf(icons.large) : SystemIconOf(path);

    const Overlays overlays;
    for (const Overlays::Identifier& overlay : {overlays.readWrite, overlays.readOnly, overlays.done}) {
        // The comparison is with S_OK because IsMemberOf says no with S_FALSE, which SUCCEEDED
        // would accept as well. If no overlay claims the path, the optional stays empty; if
        // several did, the last would win.
        if (overlay->IsMemberOf(path.c_str(), 0) == S_OK)
            item.overlay = PixelsOf(OverlayIconOf(overlay.Get(), 256));
    }

    const ContextMenu menu(CoCreate<IContextMenu>(MachineMenu));
    Require(SUCCEEDED(menu.Open({path})), "open a menu");
    std::wstring texts;
    for (const ShownItem& shown : menu.Items()) {
        item.menu.push_back({shown.text, shown.enabled, PixelsOf(shown.picture)});
        // The separator goes before every text but the first, so two entries read "A | B", and a
        // disabled one gets the suffix.
        texts += (texts.empty() ? L"" : L" | ") + shown.text + (shown.enabled ? L"" : L" (greyed)");
    }
    std::printf("\n%s (%s)\n    overlay: %s\n    menu:    %s\n", Utf8(path).c_str(), Utf8(note).c_str(),
                overlays.Of(path).c_str(), Utf8(texts).c_str());
    return item;
}

void Run(const std::wstring& picture)
{
    std::puts("Registering both DLLs with regsvr32, and switching the overlays on");
    // Registration comes first because Inspect and the menu at the end create their objects
    // through CoCreate, not from a loaded module as the bench does.
    const Registration menuRegistration(BuiltDll(kMenuDll), L"S");
    const Registration overlayRegistration(BuiltDll(kOverlayDll), L"S");
    SetSwitch(L"EnableOverlay", 1);
    StandInApplication application;
    const Apartment apartment;

    // Wine's check marks have 11 pixels, and it mangles the menu's pictures when it shrinks them to that.
    const Extension menuDll(BuiltDll(kMenuDll));
    // Only the two check mark sizes are changed, to 16; every other index goes to the real
    // function. This has to be in place before the first Inspect, which collects the menu
    // pictures.
    const auto metrics = REDIRECT_IN(menuDll.Module(), GetSystemMetrics, [](auto real, int index) {
        return index == SM_CXMENUCHECK || index == SM_CYMENUCHECK ? 16 : real(index);
    });

    const std::wstring projects = MakeShare(LR"(C:\Shares\Projects)");
    const std::wstring handbook = MakeShare(LR"(C:\Shares\Handbook)", ShareSettings{.type = 1}.Encode());
    const std::wstring foreign = MakeShare(LR"(C:\Shares\Ada)", ShareSettings{.owner = L"ada"}.Encode());
    const auto placeholder = [&](const wchar_t* name, int percent, StandsFor kind = StandsFor::File) {
        // A negative percent is labelled idle, while 45 becomes "45 %". The file is made first and
        // then inspected, so each call leaves a placeholder behind in projects.
        return Inspect(MakePlaceholder(projects + L'\\' + name, percent, kind),
                       percent < 0 ? L"idle" : std::to_wstring(percent) + L" %");
    };

    // Braced lists are evaluated from left to right, so the files are made and the answers printed
    // in the order of the picture. The last section hides its menus in the picture, but Inspect
    // still asks for them and prints them.
    const std::vector<demo::Section> sections = {
        {L"Shares",
         {Inspect(projects, L"read-write"), Inspect(handbook, L"read-only"), Inspect(foreign, L"another user's"),
          Inspect(MakeFolder(LR"(C:\Shares\Plain)"), L"not a share")},
         true},
        {L"Files in them",
         {Inspect(MakeFile(projects + LR"(\plan.txt)"), L"on this device"),
          Inspect(MakeFile(handbook + LR"(\rules.txt)"), L"in the read-only share"), placeholder(L"notes.txt.qplh", -1),
          placeholder(L"report.txt.qplh", 45)},
         true},
        {L"Placeholders, from idle to complete",
         {placeholder(L"a.txt.qplh", 0), placeholder(L"b.txt.qplh", 25), placeholder(L"c.txt.qplh", 70),
          placeholder(L"d.txt.qplh", 100), placeholder(L"Music.qplh", -1, StandsFor::Folder),
          placeholder(L"Photos.qplh", 35, StandsFor::Folder), placeholder(L"Videos.qplh", 100, StandsFor::Folder)},
         false},
    };

    std::puts("\nPicking \"Sync to this device\" for two placeholders. The stand-in application received:");
    const ContextMenu menu(CoCreate<IContextMenu>(MachineMenu));
    // Both placeholders were made while sections was filled, so this step can't move above it.
    menu.Open({projects + LR"(\notes.txt.qplh)", projects + LR"(\Music.qplh)"});
    Require(menu.Invoke(Download) == S_OK, "invoke a command");
    for (const std::string& message : application.NextCommand())
        std::printf("    %s\n", message.c_str());

    demo::DrawPicture(sections, picture);
    std::printf("\nWrote %s\n", Utf8(picture).c_str());
}

}  // namespace

int wmain(int count, wchar_t** arguments)
try {
    // The count includes the program's own name, so 2 means exactly one argument.
    Require(count == 2, "get the picture's name");
    Run(arguments[1]);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "demo: %s\n", error.what());
    return 1;
}
