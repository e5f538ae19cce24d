#include "core/ExtensionClsid.h"

#include <array>

#include "core/Product.h"

#include <strsafe.h>

namespace wexo {
namespace {

// The numbers in the third and fourth group. They are part of the identifiers and do not follow the product's version.
constexpr std::uint8_t kFamily[] = {1, 1, kExtensionVersion};

template <class... Numbers>
std::wstring Print(const wchar_t* format, Numbers... numbers)
{
    std::array<wchar_t, 130> text{};
    StringCbPrintfW(text.data(), sizeof text, format, int{numbers}...);
    return text.data();
}

}  // namespace

CLSID ExtensionClsid(ClassIndex index) noexcept
{
    return {0x7D3C2100U + static_cast<std::uint8_t>(index),
            0xA94E,
            kFamily[0],
            {kFamily[1], kFamily[2], 0x4B, 0x61, 0xE0, 0xF2, 0x7C, 0x53}};
}

std::wstring MakeExtensionClsid(ClassIndex index)
{
    return Print(L"{7D3C21%02X-A94E-%04X-%02X%02X-4B61E0F27C53}", static_cast<std::uint8_t>(index), kFamily[0],
                 kFamily[1], kFamily[2]);
}

std::wstring VersionString()
{
    return Print(L"%d.%d.%d", kVersionMajor, kVersionMinor, kVersionBuild);
}

}  // namespace wexo
