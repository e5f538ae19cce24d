/*
 * Packs the English texts into one constant array at compile time and unpacks them into wide
 * strings at run time. PrepareBuiltInStrings does the unpacking and has to run first;
 * BuiltInString then hands out views of the result, and UseBuiltInStrings copies them into the
 * StringTable with the product names filled in.
 */
#include "util/BuiltInStrings.h"

#include <algorithm>

#include "core/Product.h"

namespace wexo {
namespace {

constexpr std::string_view EnglishText(std::size_t index)
{
    switch (index) {
    case StringBytes: return "B";
    case StringExabytes: return "EB";
    case StringGigabytes: return "GB";
    case StringKilobytes: return "kB";
    case StringMegabytes: return "MB";
    case StringPetabytes: return "PB";
    case StringTerabytes: return "TB";
    case StringCancelDownload: return "Cancel receiving";
    case StringRemoveFromAllDevices: return "Remove from all devices";
    case StringRemoveFromThisDevice: return "Remove from this device";
    case StringShare: return "Share with %APPNAME%";
    case StringDownload: return "Sync to this device";
    // Nothing shows the others. Holding a name placeholder keeps them out of a translator's report.
    default: return "%APPSHORTNAME%";
    }
}

constexpr std::size_t StoredSize()
{
    std::size_t size = 0;
    for (std::size_t index = 0; index < kStringCount; ++index)
        size += EnglishText(index).size() + 1;
    return size;
}

// The stored form.
constexpr auto BuiltInStrings = [] {
    // The array starts as zeros, so stepping one past each copied text leaves its terminating NUL
    // in place.
    std::array<char, StoredSize()> stored{};
    char* next = stored.data();
    for (std::size_t index = 0; index < kStringCount; ++index)
        next = std::ranges::copy(EnglishText(index), next).out + 1;
    return stored;
}();

std::vector<std::wstring> PreparedStrings;

void ReplaceAll(std::wstring& text, std::wstring_view placeholder, std::wstring_view name)
{
    // The search goes on behind the inserted name, so a name that contained the placeholder could
    // not cause an endless loop.
    for (std::size_t at = text.find(placeholder); at != text.npos; at = text.find(placeholder, at + name.size()))
        text.replace(at, placeholder.size(), name);
}

}  // namespace

void PrepareBuiltInStrings()
{
    // Filling the vector only once keeps the views from BuiltInString good when this is called
    // again.
    if (PreparedStrings.empty())
        PreparedStrings = SplitStoredStrings({BuiltInStrings.data(), BuiltInStrings.size()});
}

std::wstring_view BuiltInString(std::size_t index) noexcept
{
    // The index is not checked: it must be below kStringCount.
    return PreparedStrings[index];
}

void UseBuiltInStrings()
{
    for (std::size_t index = 0; index < kStringCount; ++index) {
        const std::wstring_view english = BuiltInString(index);
        // Without an embedded NUL, find gives npos and substr takes the whole text.
        StringTable[index] = english.substr(0, english.find(L'\0'));
        SubstituteAppNames(StringTable[index]);
    }
}

void SubstituteAppNames(std::wstring& text)
{
    ReplaceAll(text, L"%APPNAME%", kProductName);
    ReplaceAll(text, L"%APPSHORTNAME%", kProductShortName);
}

std::vector<std::wstring> SplitStoredStrings(std::string_view stored)
{
    std::vector<std::wstring> entries;
    // Splitting comes before the 0x01 bytes turn into NULs, so an embedded NUL never divides an
    // entry. Two NULs in a row give an empty entry, and bytes after the last NUL are dropped.
    for (std::size_t end = 0; (end = stored.find('\0')) != stored.npos; stored.remove_prefix(end + 1))
        std::ranges::replace(entries.emplace_back(stored.begin(), stored.begin() + end), L'\x01', L'\0');
    return entries;
}

}  // namespace wexo
