#pragma once

#include "core/StdAfx.h"

namespace wexo {

// This module's handle, recorded by DllMain.
inline HINSTANCE ModuleInstance = nullptr;

}  // namespace wexo
