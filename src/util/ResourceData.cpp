#include "util/ResourceData.h"

#include <utility>

#include "core/ModuleInstance.h"

namespace wexo {

ResourceData::ResourceData(WORD identifier, const wchar_t* type) noexcept
{
    const HRSRC resource = FindResourceW(ModuleInstance, MAKEINTRESOURCEW(identifier), type);
    if (!resource) {
        status = DataStatus::NotFound;
        return;
    }
    handle = LoadResource(ModuleInstance, resource);
    size = SizeofResource(ModuleInstance, resource);
    if (size == 0) {
        status = DataStatus::Empty;
        return;
    }
    data = handle ? static_cast<const std::uint8_t*>(LockResource(handle)) : nullptr;
    if (data)
        status = DataStatus::Loaded;
}

bool ResourceData::Release()
{
    data = nullptr;
    size = 0;
    return FreeResource(std::exchange(handle, nullptr));
}

}  // namespace wexo
