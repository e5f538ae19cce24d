// What makes the shared code into WexoShellIconOverlay.dll: its classes, its registration and its log.

#include <array>

#include "core/ClassFactory.h"
#include "core/Once.h"
#include "core/Product.h"
#include "core/Registration.h"
#include "overlay/IconOverlay.h"

namespace wexo {

const wchar_t LogFileName[] = LR"(\ShellExtIO.log)";

namespace {

constexpr ServedClass kClasses[] = {
    Serve<ShellRWFolderOverlayIcon>(ClassIndex::ReadWriteOverlay),
    Serve<ShellROFolderOverlayIcon>(ClassIndex::ReadOnlyOverlay),
    Serve<ShellDoneOverlayIcon>(ClassIndex::DoneOverlay),
};

struct OverlayNames {
    std::wstring clsid;
    std::wstring identifierName;
    std::wstring identifierKey;
};

OverlayNames NamesOf(ClassIndex index, const wchar_t* suffix)
{
    // Explorer has room for a dozen overlays or so and takes them in the order of their names, hence the " !".
    const std::wstring overlayTitle = WEXO_PRODUCT_NAME L" " + VersionString();
    const std::wstring name = L" !" + overlayTitle + suffix;
    return {MakeExtensionClsid(index), name,
            LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\ShellIconOverlayIdentifiers\)" + name};
}

std::array<OverlayNames, 3> OverlayRegistrationNames()
{
    return {NamesOf(ClassIndex::ReadWriteOverlay, L"RW"), NamesOf(ClassIndex::ReadOnlyOverlay, L"RO"),
            NamesOf(ClassIndex::DoneOverlay, L"Done")};
}

// Explorer reads overlay identifiers only from HKEY_LOCAL_MACHINE, so RegistryRoot has no say here.
RegistryTable MakeTable()
{
    RegistryTableBuilder builder(HKEY_LOCAL_MACHINE);
    for (const OverlayNames& overlay : OverlayRegistrationNames()) {
        builder.AddClass(overlay.clsid, overlay.identifierName);
        builder.AddHandler(overlay.identifierKey, overlay.clsid);
    }
    return builder.Finish();
}

Lazy<RegistryTable> Table;

}  // namespace

const RegistryEntry* RegistrationHooks::BuildRegistryTable()
{
    return Table.Get(MakeTable).data();
}

bool RegistrationHooks::RemoveRegistration()
{
    for (const OverlayNames& overlay : OverlayRegistrationNames()) {
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, overlay.identifierKey.c_str());
        DeleteClassKeys(HKEY_LOCAL_MACHINE, overlay.clsid);
    }
    NotifyShellOfRegistration();
    return true;
}

}  // namespace wexo

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    return wexo::GetClassObject(wexo::kClasses, rclsid, riid, ppv);
}
