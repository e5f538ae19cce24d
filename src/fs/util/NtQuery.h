#pragma once

#include "core/StdAfx.h"

#include <winternl.h>

namespace wexo {

// NtQueryInformationFile, which is looked up once per process. STATUS_PROCEDURE_NOT_FOUND when it is not there.
NTSTATUS QueryFileInformation(HANDLE file, FILE_INFORMATION_CLASS kind, void* buffer, ULONG size) noexcept;

// False also when the system cannot tell.
[[nodiscard]] bool IsDeletePending(HANDLE file) noexcept;

}  // namespace wexo
