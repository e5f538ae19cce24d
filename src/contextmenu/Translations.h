// Translating the StringTable. Whatever is missing or damaged leaves the texts as they are.
#pragma once

#include <string>

#include "util/ZipResourceReader.h"
#include "util/string/HeapBlock.h"

namespace wexo {

// Loads the display language from the embedded archive, then the override file <host program>.lang.txt.
// The table holds the built-in texts before, and no other thread reads it meanwhile.
void InitTranslations();

// Null when the entry cannot be read.
[[nodiscard]] HeapBlock<wchar_t> ReadZipTextEntry(ZipResourceReader& reader, const std::wstring& name);

void LoadTranslation(ZipResourceReader& reader, const std::wstring& entryName);

// Applies the file if it is there, and writes what its translator should know to <host program>.log.
void LoadTranslationOverride(const std::wstring& path);

}  // namespace wexo
