// Keeps our exceptions working in a 32-bit host that was built with MinGW's shared runtime.
//
// When that runtime is loaded, the toolchain's start-up code gives our unwind tables to it, and not to the unwinder
// that is linked into this module. The first exception would then abort the host. 64-bit Windows finds them itself.
#ifndef _WIN64

#include <array>
#include <cstring>
#include <span>

#include "core/StdAfx.h"

extern "C" {
extern IMAGE_DOS_HEADER __ImageBase;
void __register_frame_info(const void* tables, void* record);
void* __deregister_frame_info(const void* tables);
}

namespace {

const void* FindUnwindTables()
{
    auto* base = reinterpret_cast<BYTE*>(&__ImageBase);
    auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(base + __ImageBase.e_lfanew);
    for (const auto& section : std::span(IMAGE_FIRST_SECTION(headers), headers->FileHeader.NumberOfSections)) {
        if (std::memcmp(section.Name, ".eh_frame", IMAGE_SIZEOF_SHORT_NAME) == 0)
            return base + section.VirtualAddress;
    }
    return nullptr;
}

class UnwindTables {
public:
    UnwindTables() noexcept : tables(GetModuleHandleW(L"libgcc_s_dw2-1.dll") ? FindUnwindTables() : nullptr)
    {
        if (tables)
            __register_frame_info(tables, record.data());
    }

    ~UnwindTables()
    {
        if (tables)
            __deregister_frame_info(tables);
    }

private:
    const void* tables;
    std::array<void*, 16> record{};  // the unwinder's; it takes 6 or 7 words
} OwnUnwindTables;

}  // namespace

#endif
