// The text format of language files and of a translator's override file. Nothing here touches a file.
#pragma once

#include <string>
#include <string_view>

#include "util/string/HeapBlock.h"
#include "util/string/OutputBuffer.h"

namespace wexo {

// UTF-8 with or without a byte-order mark, or else ANSI. The text ends at its first NUL.
[[nodiscard]] HeapBlock<wchar_t> DecodeTranslationText(std::string_view bytes);

// Decodes one line in place, and answers its new terminator: \n and \r are line breaks, a backslash keeps any other
// character, and || is a NUL. A backslash at the very end stays.
wchar_t* UnescapeTranslation(wchar_t* text) noexcept;

// Gives every entry of the StringTable whose built-in text is a line of `english` the same line of `language`.
void ApplyTranslation(std::wstring_view language, std::wstring_view english);

// Applies lines that alternate between a built-in text and its translation, which is taken as written.
// `report` receives the lines that named no built-in text, and the built-in texts that are still untranslated.
void ApplyOverride(std::wstring_view text, OutputBuffer& report);

}  // namespace wexo
