#include "core/Registration.h"

#include <stdexcept>

#include "core/ModuleFile.h"
#include "core/ModuleInstance.h"
#include "fs/util/PathVector.h"
#include "fs/util/UniqueResource.h"
#include "util/string/Format.h"

#include <shlobj.h>

namespace wexo {
namespace {

constexpr wchar_t kServerSubkey[] = L"InprocServer32";

std::wstring ClassKeyFormat()
{
    return std::wstring(kClassesPrefix) + LR"(CLSID\%s)";
}

// A module that is in use cannot be overwritten, so an update arrives as name_new.dll and is renamed later.
// It registers the name that it is going to have.
std::wstring RegisteredModulePath()
{
    constexpr std::wstring_view kUpdateSuffix = L"_new.dll";

    std::wstring path = PathOfModule(ModuleInstance);
    if (path.empty())
        throw std::runtime_error("no module path");
    if (path.size() > kUpdateSuffix.size() && path.ends_with(kUpdateSuffix))
        path.replace(path.size() - kUpdateSuffix.size(), kUpdateSuffix.size(), L".dll");
    return path;
}

bool WriteEntry(const RegistryEntry& entry)
{
    const std::wstring path =
        entry.keyArgument.empty() ? entry.keyText : FormatW(entry.keyText.c_str(), entry.keyArgument.c_str());
    UniqueKey key;
    if (RegCreateKeyExW(entry.root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, key.Put(),
                        nullptr) != ERROR_SUCCESS)
        return false;

    const auto* data = reinterpret_cast<const BYTE*>(entry.data.c_str());
    const auto size = static_cast<DWORD>((entry.data.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.Get(), entry.valueName.c_str(), 0, entry.valueType, data, size) == ERROR_SUCCESS;
}

}  // namespace

bool WriteRegistration()
{
    const RegistryEntry* table = RegistrationHooks::BuildRegistryTable();
    RegistrationHooks::RemoveRegistration();
    for (const RegistryEntry* entry = table; entry->root; ++entry) {
        if (!WriteEntry(*entry))
            return false;
    }
    NotifyShellOfRegistration();
    return true;
}

RegistryTableBuilder::RegistryTableBuilder(HKEY root) : root(root), modulePath(RegisteredModulePath()) {}

void RegistryTableBuilder::AddClass(const std::wstring& clsid, const std::wstring& name)
{
    const std::wstring serverKey = JoinPath(ClassKeyFormat(), kServerSubkey);
    entries.push_back({root, ClassKeyFormat(), L"", REG_SZ, clsid, name});
    entries.push_back({root, serverKey, L"", REG_SZ, clsid, modulePath});
    entries.push_back({root, serverKey, L"ThreadingModel", REG_SZ, clsid, L"Apartment"});
}

void RegistryTableBuilder::AddHandler(const std::wstring& key, const std::wstring& clsid)
{
    entries.push_back({root, key, L"", REG_SZ, L"", clsid});
}

RegistryTable RegistryTableBuilder::Finish()
{
    entries.emplace_back();
    return std::move(entries);
}

void DeleteClassKeys(HKEY root, const std::wstring& clsid, const wchar_t* extraSubkey)
{
    const std::wstring key = FormatW(ClassKeyFormat().c_str(), clsid.c_str());
    RegDeleteKeyW(root, JoinPath(key, kServerSubkey).c_str());
    if (extraSubkey)
        RegDeleteKeyW(root, JoinPath(key, extraSubkey).c_str());
    RegDeleteKeyW(root, key.c_str());
}

void NotifyShellOfRegistration() noexcept
{
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace wexo
