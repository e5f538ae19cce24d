#include "contextmenu/DropList.h"

#include <cstring>
#include <span>

#include "core/Log.h"
#include "fs/util/UniqueResource.h"
#include "util/string/TextConversion.h"

#include <shlobj.h>

namespace wexo {
namespace {

std::wstring Widen(std::wstring_view path)
{
    return std::wstring(path);
}

std::wstring Widen(std::string_view path)
{
    return MultiByteToWide(GetACP(), path.data(), path.size()).get();
}

// Paths that each end with a NUL, up to an empty one.
template <class Char>
std::vector<std::wstring> SplitPaths(std::span<const std::byte> list)
{
    // A copy, because nothing says that the list is aligned.
    std::basic_string<Char> characters(list.size() / sizeof(Char), 0);
    std::memcpy(characters.data(), list.data(), characters.size() * sizeof(Char));

    std::vector<std::wstring> paths;
    for (std::basic_string_view<Char> rest = characters;;) {
        const std::size_t length = rest.find(Char{0});
        if (length == 0 || length == rest.npos)
            return paths;
        paths.push_back(Widen(rest.substr(0, length)));
        rest.remove_prefix(length + 1);
    }
}

}  // namespace

bool DropList::Fetch(IDataObject* source) noexcept
{
    Clear();
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM received{};
    const HRESULT result = source ? source->GetData(&format, &received) : E_POINTER;
    if (SUCCEEDED(result))
        medium = received;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal)
        return true;

    LogMessage(L"Context menu: GetData failed (%lx); mh : %d", result, received.hGlobal ? 1 : 0);
    Clear();
    return false;
}

std::vector<std::wstring> DropList::Paths() const
{
    const auto* bytes = static_cast<const std::byte*>(medium.hGlobal ? GlobalLock(medium.hGlobal) : nullptr);
    if (!bytes)
        return {};
    const UniqueResource<HGLOBAL, GlobalUnlock> locked(medium.hGlobal);

    const std::span<const std::byte> block(bytes, GlobalSize(medium.hGlobal));
    DROPFILES header{};
    if (block.size() < sizeof header)
        return {};
    std::memcpy(&header, block.data(), sizeof header);
    if (header.pFiles > block.size())
        return {};
    const auto list = block.subspan(header.pFiles);
    return header.fWide ? SplitPaths<wchar_t>(list) : SplitPaths<char>(list);
}

void DropList::Clear() noexcept
{
    if (medium.tymed != TYMED_NULL || medium.pUnkForRelease)
        ReleaseStgMedium(&medium);
    medium = {};
}

}  // namespace wexo
