#include "core/ModuleFile.h"

namespace wexo {

std::wstring PathOfModule(HMODULE module)
{
    constexpr DWORD kLongestPathSize = 32768;

    for (const DWORD size : {DWORD{MAX_PATH}, kLongestPathSize}) {
        std::wstring path(size, L'\0');
        const DWORD length = GetModuleFileNameW(module, path.data(), size);
        if (length < size)
            return path.substr(0, length);
    }
    return {};
}

}  // namespace wexo
