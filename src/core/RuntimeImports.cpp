#include "core/RuntimeImports.h"

#include <cstring>

namespace wexo {
namespace {

// Each module's name is followed by its functions and an empty text. An empty module name ends the list.
constexpr char kImportList[] = "ntdll.dll\0RtlTimeToSecondsSince1970\0\0";

const char* NextText(const char* text)
{
    return text + std::strlen(text) + 1;
}

}  // namespace

bool LoadRuntimeImports() noexcept
{
    bool foundAll = true;
    std::size_t slot = 0;
    for (const char* name = kImportList; *name; name = NextText(name)) {
        const HMODULE module = LoadLibraryA(name);
        if (!module)
            return false;
        for (name = NextText(name); *name; name = NextText(name)) {
            const FARPROC function = GetProcAddress(module, name);
            RuntimeImports[slot++] = function;
            foundAll = foundAll && function;
        }
    }
    return foundAll;
}

}  // namespace wexo
