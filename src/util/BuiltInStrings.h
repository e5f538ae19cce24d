// The English texts that fill the StringTable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/StringTable.h"

namespace wexo {

// Comes before the two functions below it.
void PrepareBuiltInStrings();

// Entry `index` with its name placeholders and any embedded NULs: the form that translations are keyed by.
[[nodiscard]] std::wstring_view BuiltInString(std::size_t index) noexcept;

// Sets every entry of the StringTable to its English text.
void UseBuiltInStrings();

// Replaces %APPNAME% and %APPSHORTNAME%.
void SubstituteAppNames(std::wstring& text);

// Widens and splits the stored form: ASCII entries that each end with a NUL, in which 0x01 stands for an embedded NUL.
[[nodiscard]] std::vector<std::wstring> SplitStoredStrings(std::string_view stored);

}  // namespace wexo
