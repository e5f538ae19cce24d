#include "fs/util/UncName.h"

#include "core/StdAfx.h"
#include "util/string/HeapBlock.h"

#include <winnetwk.h>

namespace wexo {
namespace {

// Replaces the path with its universal name where it has one, and answers the system's error code.
DWORD Resolve(std::wstring& path)
{
    DWORD size = 64 * 1024;  // too much for a host's stack
    const HeapBlock<std::byte> buffer = AllocateBlock<std::byte>(size);
    const DWORD error = WNetGetUniversalNameW(path.c_str(), UNIVERSAL_NAME_INFO_LEVEL, buffer.get(), &size);
    if (error == NO_ERROR && size != 0) {
        const wchar_t* name = reinterpret_cast<const UNIVERSAL_NAME_INFOW*>(buffer.get())->lpUniversalName;
        path = name ? name : L"";
    }
    return error;
}

}  // namespace

std::wstring ToUncName(const std::wstring& path)
{
    std::wstring name = path;
    Resolve(name);
    return name;
}

std::vector<std::wstring> ToUncNames(std::span<const std::wstring> paths)
{
    std::vector<std::wstring> names(paths.begin(), paths.end());
    wchar_t localDrive = 0;
    for (std::wstring& name : names) {
        const wchar_t drive = name.size() > 1 && name[1] == L':' ? name[0] : 0;
        if ((drive == 0 || drive != localDrive) && Resolve(name) == ERROR_NOT_CONNECTED)
            localDrive = drive;
    }
    return names;
}

}  // namespace wexo
