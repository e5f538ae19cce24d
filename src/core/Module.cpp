#include "core/Module.h"

#include <bit>

#include "core/Log.h"
#include "core/ModuleFile.h"
#include "core/ModuleInstance.h"

namespace wexo {
namespace {

bool ModuleStarted = false;  // under LoggerLock

HMODULE FindOwnModule(DWORD flags) noexcept
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | flags, std::bit_cast<LPCWSTR>(&FindOwnModule), &module);
    return module;
}

}  // namespace

void StartModule()
{
    const ScopedLock guard(LoggerLock);
    if (ModuleStarted)
        return;
    ModulePath = PathOfModule(ModuleInstance);
    CreateLogger();
    ModuleStarted = true;
}

std::wstring FileBesideModule(std::wstring_view name)
{
    return ModulePath.substr(0, ModulePath.rfind(L'\\')).append(L"\\").append(name);
}

HMODULE OwnModuleHandle() noexcept
{
    return FindOwnModule(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT);
}

UniqueModule PinOwnModule() noexcept
{
    return UniqueModule(FindOwnModule(0));
}

}  // namespace wexo
