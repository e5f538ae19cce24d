#include "core/StdAfx.h"

#include <array>

#include "core/Product.h"
#include "util/string/Format.h"

namespace wexo {

void InvariantFailed(InvariantCheck check) noexcept
{
    constexpr int kPackedVersion = (kVersionMajor << 24) + (kVersionMinor << 16) + kVersionBuild;

    std::array<char, 128> text{};
    const int length = FormatToBufferA(text.data(), text.size(), "\nassert failed %s:%d (%d)\n", check.source,
                                       check.line, kPackedVersion);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(length), &written, nullptr);
    StopProcess(STATUS_FATAL_APP_EXIT);
}

void StopProcess(DWORD status) noexcept
{
    TerminateProcess(GetCurrentProcess(), status);
    __builtin_trap();
}

}  // namespace wexo
