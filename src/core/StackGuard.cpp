// What the compiler's stack protection needs from us. The toolchain's own version seeds its guard through the
// cryptography API while the module is being loaded, which loads further DLLs under the loader lock.

#include "core/StdAfx.h"

// NOLINTBEGIN(bugprone-reserved-identifier, readability-identifier-naming): the compiler's names
extern "C" {

std::uintptr_t __stack_chk_guard = 0;

[[noreturn]] void __stack_chk_fail()
{
    wexo::StopProcess(STATUS_STACK_BUFFER_OVERRUN);
}
}
// NOLINTEND(bugprone-reserved-identifier, readability-identifier-naming)

namespace {

// Runs before every other initialiser of ours.
__attribute__((constructor(101), no_stack_protector)) void SeedStackGuard()
{
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    const std::uint64_t sources[] = {static_cast<std::uint64_t>(counter.QuadPart), __builtin_ia32_rdtsc(),
                                     GetCurrentProcessId(), GetCurrentThreadId(),
                                     reinterpret_cast<std::uintptr_t>(&counter)};
    std::uint64_t seed = 0;
    for (const std::uint64_t source : sources) {
        seed = (seed ^ source) * 0x9E37'79B9'7F4A'7C15;
        seed ^= seed >> 32;
    }
    __stack_chk_guard = static_cast<std::uintptr_t>(seed);
}

}  // namespace
