// The application's name and version.
#pragma once

// A macro, so that keys and file names can be composed from it at compile time.
#define WEXO_PRODUCT_NAME L"Plendor Wexo"

namespace wexo {

inline constexpr wchar_t kProductName[] = WEXO_PRODUCT_NAME;
inline constexpr wchar_t kProductShortName[] = L"Wexo";

inline constexpr int kVersionMajor = 3;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionBuild = 1;

}  // namespace wexo
