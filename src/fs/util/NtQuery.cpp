#include "fs/util/NtQuery.h"

#include <bit>

#include "core/Once.h"

namespace wexo {
namespace {

constexpr auto kStatusProcedureNotFound = static_cast<NTSTATUS>(0xC000007A);

using QueryFunction = decltype(&NtQueryInformationFile);
Lazy<QueryFunction> Query;

QueryFunction ResolveQuery() noexcept
{
    HMODULE ntdll = GetModuleHandleA("ntdll");
    if (!ntdll)
        ntdll = LoadLibraryA("ntdll");
    return std::bit_cast<QueryFunction>(ntdll ? GetProcAddress(ntdll, "NtQueryInformationFile") : nullptr);
}

}  // namespace

NTSTATUS QueryFileInformation(HANDLE file, FILE_INFORMATION_CLASS kind, void* buffer, ULONG size) noexcept
{
    const QueryFunction query = Query.Get(ResolveQuery);
    IO_STATUS_BLOCK outcome{};
    return query ? query(file, &outcome, buffer, size, kind) : kStatusProcedureNotFound;
}

bool IsDeletePending(HANDLE file) noexcept
{
    FILE_STANDARD_INFORMATION information{};
    if (file != INVALID_HANDLE_VALUE)
        QueryFileInformation(file, FileStandardInformation, &information, sizeof information);
    return information.DeletePending != FALSE;
}

}  // namespace wexo
