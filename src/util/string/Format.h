// The entry points of the formatter. Its directives are listed in strfmt.h; they are not those of the C library.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#include "util/string/HeapBlock.h"

namespace wexo {

// These write at most size - 1 characters and a NUL (nothing for size 0), and answer the number of characters.
// A text that does not fit is cut.
int FormatToBufferA(char* buffer, std::size_t size, const char* format, ...);
int FormatToBufferW(wchar_t* buffer, std::size_t size, const wchar_t* format, ...);

// These cut the text at 1,048,576 characters, and throw std::bad_alloc. A string ends before the first NUL written.
[[nodiscard]] HeapBlock<char> FormatToHeapA(const char* format, va_list arguments);
[[nodiscard]] std::string FormatA(const char* format, ...);
[[nodiscard]] std::wstring FormatW(const wchar_t* format, ...);
[[nodiscard]] std::wstring FormatListW(const wchar_t* format, va_list arguments);

}  // namespace wexo
