#pragma once

#include "support/Redirect.h"

namespace support {

// Gives a module that has not started its log yet another application-data folder.
[[nodiscard]] Redirection RedirectApplicationData(HMODULE module, const std::wstring& folder);

// The lines of a log file, without their CR LF.
std::vector<std::wstring> LogLines(const std::wstring& path);

// The same without time stamp and process tag. Throws when a line does not start with the two.
std::vector<std::wstring> LogMessages(const std::wstring& path);

}  // namespace support
