#include "contextmenu/InstallScope.h"

#include <array>
#include <optional>
#include <tuple>

#include "core/Module.h"
#include "core/Product.h"
#include "core/Registry.h"
#include "fs/util/FileSystem.h"
#include "fs/util/PathVector.h"

namespace wexo {
namespace {

constexpr wchar_t kUninstallKey[] = LR"(Software\Microsoft\Windows\CurrentVersion\Uninstall\)" WEXO_PRODUCT_NAME;

// The same for every name of one file.
std::optional<std::tuple<DWORD, DWORD, DWORD>> IdentityOf(const std::wstring& path)
{
    const UniqueFile file(CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.Get(), &info))
        return std::nullopt;
    return std::tuple(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
}

Scope ChooseScope(const std::wstring& userFolder, const std::wstring& machineFolder)
{
    if (userFolder.empty())
        return machineFolder.empty() ? Scope::NotDetermined : Scope::MachineWide;
    if (machineFolder.empty())
        return Scope::PerUser;

    // Installed both ways: we belong to the installation that this very module was loaded from.
    const auto module = IdentityOf(ModulePath);
    const auto holdsModule = [&](const std::wstring& folder) {
        return module && module == IdentityOf(JoinPath(folder, FileNamePart(ModulePath.c_str())));
    };
    if (holdsModule(userFolder))
        return Scope::PerUser;
    return holdsModule(machineFolder) ? Scope::MachineWide : Scope::NotDetermined;
}

}  // namespace

void DetectInstallScope()
{
    Scope current = InstallScope;
    if (current != Scope::NotDetermined)
        return;
    const std::wstring userFolder = GetInstallLocation(HKEY_CURRENT_USER);
    const std::wstring machineFolder = GetInstallLocation(HKEY_LOCAL_MACHINE);
    InstallScope.compare_exchange_strong(current, ChooseScope(userFolder, machineFolder));
}

std::wstring GetInstallLocation(HKEY root)
{
    UniqueKey key = OpenKeyForReading(root, kUninstallKey, RegistryView::Bits64);
    if (!key)
        key = OpenKeyForReading(root, kUninstallKey, RegistryView::Bits32);

    std::array<wchar_t, MAX_PATH + 1> text{};  // the registry does not promise a terminator
    if (ReadValue(key, L"InstallLocation", std::as_writable_bytes(std::span(text).first(MAX_PATH))) != REG_SZ)
        return {};
    return text.data();
}

}  // namespace wexo
