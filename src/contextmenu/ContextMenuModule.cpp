// What makes the shared code into WexoShellContextMenu.dll: its classes, its registration and its log.

#include "contextmenu/ShellContextMenu.h"
#include "contextmenu/ShellFileIcon.h"
#include "core/ClassFactory.h"
#include "core/Once.h"
#include "core/Product.h"
#include "core/Registration.h"
#include "core/Registry.h"

namespace wexo {

const wchar_t LogFileName[] = LR"(\ShellExtCM.log)";

namespace {

// Both identifiers of a class are served, whichever of them was registered.
constexpr ServedClass kClasses[] = {
    Serve<ShellContextMenu>(ClassIndex::UserContextMenu),
    Serve<ShellContextMenu>(ClassIndex::MachineContextMenu),
    Serve<ShellFileIcon>(ClassIndex::UserFileIcon),
    Serve<ShellFileIcon>(ClassIndex::MachineFileIcon),
};

struct RegistrationNames {
    std::wstring displayName;
    std::wstring starHandlerKey;
    std::wstring lnkfileHandlerKey;
    std::wstring directoryHandlerKey;
    std::wstring iconHandlerKey;
    std::wstring menuClsid;
    std::wstring iconClsid;
};

RegistrationNames BuildRegistrationNames(HKEY root)
{
    const bool machineWide = root == HKEY_LOCAL_MACHINE;
    const std::wstring displayName = std::wstring(kProductName) + (machineWide ? L" Service " : L" ") + VersionString();
    const auto extensionsOf = [](const wchar_t* type) { return std::wstring(kClassesPrefix) + type + LR"(\shellex\)"; };
    const std::wstring menuHandler = LR"(ContextMenuHandlers\)" + displayName;
    return {
        .displayName = displayName,
        .starHandlerKey = extensionsOf(L"*") + menuHandler,
        .lnkfileHandlerKey = extensionsOf(L"lnkfile") + menuHandler,
        .directoryHandlerKey = extensionsOf(L"Directory") + menuHandler,
        .iconHandlerKey = extensionsOf(kProductName) + L"IconHandler",
        .menuClsid = MakeExtensionClsid(machineWide ? ClassIndex::MachineContextMenu : ClassIndex::UserContextMenu),
        .iconClsid = MakeExtensionClsid(machineWide ? ClassIndex::MachineFileIcon : ClassIndex::UserFileIcon),
    };
}

RegistryTable MakeTable(HKEY root)
{
    const RegistrationNames names = BuildRegistrationNames(root);
    RegistryTableBuilder builder(root);
    builder.AddClass(names.menuClsid, names.displayName);
    builder.AddHandler(names.starHandlerKey, names.menuClsid);
    builder.AddHandler(names.lnkfileHandlerKey, names.menuClsid);
    builder.AddHandler(names.directoryHandlerKey, names.menuClsid);
    builder.AddClass(names.iconClsid, names.displayName);
    builder.AddHandler(names.iconHandlerKey, names.iconClsid);
    return builder.Finish();
}

// One table per root: a process may install for the user first and for the machine after that.
Lazy<RegistryTable> UserTable;
Lazy<RegistryTable> MachineTable;

}  // namespace

const RegistryEntry* RegistrationHooks::BuildRegistryTable()
{
    LogMessage(L"RegisterServer");
    const HKEY root = RegistryRoot;
    return (root == HKEY_LOCAL_MACHINE ? MachineTable : UserTable).Get([root] { return MakeTable(root); }).data();
}

bool RegistrationHooks::RemoveRegistration()
{
    const HKEY root = RegistryRoot;
    const RegistrationNames names = BuildRegistrationNames(root);
    RegDeleteKeyW(root, names.starHandlerKey.c_str());
    RegDeleteKeyW(root, names.lnkfileHandlerKey.c_str());
    RegDeleteKeyW(root, names.directoryHandlerKey.c_str());
    DeleteClassKeys(root, names.menuClsid, L"Settings");
    RegDeleteKeyW(root, names.iconHandlerKey.c_str());
    DeleteClassKeys(root, names.iconClsid);
    NotifyShellOfRegistration();
    return true;
}

}  // namespace wexo

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    return wexo::GetClassObject(wexo::kClasses, rclsid, riid, ppv);
}
