// Choosing a language file from the translation archive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/ZipResourceReader.h"

namespace wexo {

// Up to four letters, the first in the lowest byte: "de" is 0x6564.
using LanguageCode = std::int32_t;

struct LanguageEntry {
    std::string displayName;  // UTF-8, at most 31 bytes
    LanguageCode code = 0;
    std::wstring entryName;  // empty for the built-in English
};

struct UserLanguageCodes {
    LanguageCode full = 0;       // "deAT"
    LanguageCode shortCode = 0;  // "de"
};

// English and the archive's entries named "Display name!code.txt", sorted by display name.
inline std::vector<LanguageEntry> LanguageList;

// Rebuilds LanguageList.
void ListLanguages(const ZipResourceReader& reader);

// The first entry of LanguageList with the full code, or else with the short one; null when there is neither.
[[nodiscard]] const LanguageEntry* ChooseLanguage(UserLanguageCodes user) noexcept;

// The codes of the display language; those of English for a language whose name has more than two letters.
[[nodiscard]] UserLanguageCodes GetUserLanguageCodes();

// A locale item of the display language; empty on failure.
[[nodiscard]] std::wstring UiLanguageInfo(LCTYPE item);

// Whether `left` sorts first, comparing unsigned bytes.
[[nodiscard]] bool CompareLanguageNames(std::string_view left, std::string_view right) noexcept;

}  // namespace wexo
