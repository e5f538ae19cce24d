#pragma once

#include <span>
#include <string>
#include <vector>

namespace wexo {

// The \\server\share form of a path on a mapped network drive; any other path unchanged.
[[nodiscard]] std::wstring ToUncName(const std::wstring& path);

// The same for many paths. The system's answer is slow, so a drive that turns out not to be mapped is not asked about
// again for the paths that follow on it.
[[nodiscard]] std::vector<std::wstring> ToUncNames(std::span<const std::wstring> paths);

}  // namespace wexo
