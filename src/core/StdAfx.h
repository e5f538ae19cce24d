// The platform headers and the invariant check.
#pragma once

// Winsock has to come before the rest of the platform.
#include <winsock2.h>

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace wexo {

// Names one invariant check in a failure message. `line` is a fixed check number: it does not follow the source text.
struct InvariantCheck {
    const char* source;
    int line;
};

// Writes the check to the standard error stream and stops the process. For programming errors, never for bad input.
[[noreturn]] void InvariantFailed(InvariantCheck check) noexcept;

// At once: not through an exception, which the host could swallow, or abort(), which would show a dialog.
[[noreturn]] void StopProcess(DWORD status) noexcept;

inline void CheckInvariant(bool holds, InvariantCheck check) noexcept
{
    if (!holds)
        InvariantFailed(check);
}

}  // namespace wexo
