// System functions that are looked up at run time instead of being imported.
#pragma once

#include <array>
#include <atomic>

#include "core/StdAfx.h"

namespace wexo {

// In the order of the list in RuntimeImports.cpp.
enum RuntimeImport : std::size_t { ImportRtlTimeToSecondsSince1970, RuntimeImportCount };

inline std::array<std::atomic<FARPROC>, RuntimeImportCount> RuntimeImports{};

// Fills the slots; true when every function was found. The modules that it loads stay loaded.
[[nodiscard]] bool LoadRuntimeImports() noexcept;

}  // namespace wexo
