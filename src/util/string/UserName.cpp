#include "util/string/UserName.h"

#include <array>

#include "core/StdAfx.h"

namespace wexo {

std::wstring CurrentUserName()
{
    std::array<wchar_t, 256> name{};
    DWORD size = name.size();
    return GetUserNameW(name.data(), &size) ? name.data() : L"";
}

}  // namespace wexo
