#include "util/string/TextConversion.h"

#include <climits>
#include <cstring>
#include <cwchar>

#include "core/StdAfx.h"

namespace wexo {
namespace {

// A terminated block, or null when the system refuses the text.
HeapBlock<wchar_t> TryWiden(UINT codePage, DWORD flags, const char* text, std::size_t length)
{
    if (length > INT_MAX)
        return nullptr;
    const int bytes = static_cast<int>(length);
    const int count = MultiByteToWideChar(codePage, flags, text, bytes, nullptr, 0);
    if (count <= 0)
        return nullptr;

    const auto end = static_cast<std::size_t>(count);
    HeapBlock<wchar_t> block = AllocateBlock<wchar_t>(end + 1);
    if (MultiByteToWideChar(codePage, flags, text, bytes, block.get(), count) != count)
        return nullptr;
    block[end] = L'\0';
    return block;
}

}  // namespace

std::string ToUtf8(const wchar_t* text)
{
    const int size = text ? WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr) : 0;
    if (size <= 0)
        return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr) != size)
        return {};
    bytes.pop_back();
    return bytes;
}

std::wstring FromUtf8(const std::string& text)
{
    const HeapBlock<wchar_t> block = TryWiden(CP_UTF8, 0, text.c_str(), std::strlen(text.c_str()));
    return block ? block.get() : L"";
}

HeapBlock<wchar_t> MultiByteToWide(unsigned codePage, const char* text, std::size_t length, std::size_t* outLength)
{
    if (!text)
        return nullptr;
    if (length == kUpToNul)
        length = std::strlen(text);
    if (codePage == kDefaultCodePage)
        codePage = CP_UTF8;

    // Without the flag, UTF-8 decoding never fails: it would turn every ANSI letter into U+FFFD.
    HeapBlock<wchar_t> block = TryWiden(codePage, codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0, text, length);
    if (!block)
        block = TryWiden(CP_ACP, 0, text, length);
    if (!block) {
        block = AllocateBlock<wchar_t>(1);
        block[0] = L'\0';
    }
    if (outLength)
        *outLength = std::wcslen(block.get());
    return block;
}

}  // namespace wexo
