#include "support/Redirect.h"

#include <cstring>
#include <stdexcept>

namespace support {
namespace {

// Does nothing when the module has been unloaded.
void Store(FARPROC* slot, FARPROC function)
{
    DWORD protection = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection))
        return;
    *slot = function;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

}  // namespace

Redirection PatchImport(HMODULE module, const char* name, FARPROC replacement, FARPROC& original)
{
    const Image image(module);
    for (auto* library = image.Directory<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT); library->Name;
         ++library) {
        auto* slot = image.At<FARPROC>(library->FirstThunk);
        for (auto* import = image.At<ULONG_PTR>(library->OriginalFirstThunk); *import; ++import, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(*import) || std::strcmp(image.At<char>(*import + sizeof(WORD)), name) != 0)
                continue;
            original = *slot;
            Store(slot, replacement);
            return Redirection(nullptr, [slot, original](void*) { Store(slot, original); });
        }
    }
    throw std::runtime_error(std::string(name) + " is not imported");
}

}  // namespace support
