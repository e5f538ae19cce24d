// How the application is installed, which decides whom we talk to and whether we may start it.
#pragma once

#include <atomic>
#include <string>

#include "core/StdAfx.h"

namespace wexo {

enum class Scope : std::int32_t { NotDetermined = 0, PerUser = 1, MachineWide = 2 };

inline std::atomic<Scope> InstallScope = Scope::NotDetermined;

// Sets InstallScope if it can. Once that is determined, this does nothing.
void DetectInstallScope();

// The application's folder as its installer recorded it under `root`; empty when it did not.
[[nodiscard]] std::wstring GetInstallLocation(HKEY root);

}  // namespace wexo
