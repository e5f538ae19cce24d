#include "support/ShellHost.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace support {
namespace {

template <class Record>
std::string BytesOf(const Record& record)
{
    return {reinterpret_cast<const char*>(&record), sizeof record};
}

class DataObject final : public IDataObject {
public:
    explicit DataObject(std::optional<std::string> block) : block(std::move(block)) {}

    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (!block || format->cfFormat != CF_HDROP || format->tymed != TYMED_HGLOBAL || format->lindex != -1 ||
            format->dwAspect != DVASPECT_CONTENT)
            return DV_E_FORMATETC;
        *medium = {};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, block->size());
        std::memcpy(GlobalLock(medium->hGlobal), block->data(), block->size());
        GlobalUnlock(medium->hGlobal);
        return S_OK;
    }

    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG remaining = --references;
        if (remaining == 0)
            delete this;
        return remaining;
    }

    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    std::optional<std::string> block;
    ULONG references = 0;
};

BITMAPINFOHEADER ArgbHeader(int width, int height)
{
    return {sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
}

}  // namespace

std::string DropBlock(const Paths& paths)
{
    std::string block = BytesOf(DROPFILES{sizeof(DROPFILES), {}, FALSE, TRUE});
    for (const std::wstring& path : paths)
        block.append(reinterpret_cast<const char*>(path.c_str()), 2 * (path.size() + 1));
    return block.append(2, '\0');
}

ComPtr<IDataObject> MakeDataObject(std::optional<std::string> dropBlock)
{
    return static_cast<IDataObject*>(new DataObject(std::move(dropBlock)));
}

ContextMenu::ContextMenu(ComPtr<IContextMenu> handler)
    : handler(std::move(handler)), menu(CreatePopupMenu(), DestroyMenu)
{
}

void ContextMenu::Select(IDataObject* selection) const
{
    ComPtr<IShellExtInit> init;
    Require(handler->QueryInterface(IID_IShellExtInit, Out(init)) == S_OK &&
                init->Initialize(nullptr, selection, nullptr) == S_OK,
            "initialise the menu handler");
}

HRESULT ContextMenu::Query(UINT lastId, UINT flags, UINT position) const
{
    return handler->QueryContextMenu(menu.get(), position, kFirstId, lastId, flags);
}

HRESULT ContextMenu::Open(const Paths& paths) const
{
    Select(MakeDataObject(DropBlock(paths)).Get());
    return Query();
}

std::vector<ShownItem> ContextMenu::Items() const
{
    std::vector<ShownItem> items;
    for (int position = 0; position < GetMenuItemCount(menu.get()); ++position) {
        wchar_t text[256]{};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_BITMAP;
        item.dwTypeData = text;
        item.cch = std::size(text);
        Require(GetMenuItemInfoW(menu.get(), static_cast<UINT>(position), TRUE, &item), "read a menu item");
        items.push_back({item.wID - kFirstId, text, !(item.fState & MFS_GRAYED), item.hbmpItem});
    }
    return items;
}

std::string ContextMenu::Summary() const
{
    std::string summary;
    for (const ShownItem& item : Items()) {
        const std::string number = std::to_string(item.command);
        summary += (summary.empty() ? "" : " ") + (item.enabled ? number : '(' + number + ')');
    }
    return summary;
}

HRESULT ContextMenu::Invoke(UINT_PTR command) const
{
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof info;
    info.lpVerb = reinterpret_cast<LPCSTR>(command);
    return handler->InvokeCommand(&info);
}

Icon Own(HICON icon)
{
    return icon ? Icon(icon, DestroyIcon) : nullptr;
}

FileIcons ExtractIcons(IExtractIconW* handler, const std::wstring& path, UINT sizes)
{
    ComPtr<IPersistFile> file;
    Require(handler->QueryInterface(IID_IPersistFile, Out(file)) == S_OK && file->Load(path.c_str(), STGM_READ) == S_OK,
            "load " + Utf8(path));
    HICON large = nullptr;
    HICON small = nullptr;
    const HRESULT result = handler->Extract(L"", 0, &large, &small, sizes);
    return {result, Own(large), Own(small)};
}

Overlays::Overlays()
    : readWrite(CoCreate<IShellIconOverlayIdentifier>(ReadWriteOverlay)),
      readOnly(CoCreate<IShellIconOverlayIdentifier>(ReadOnlyOverlay)),
      done(CoCreate<IShellIconOverlayIdentifier>(DoneOverlay))
{
}

Overlays::Overlays(const Extension& extension)
    : readWrite(extension.Create<IShellIconOverlayIdentifier>(ReadWriteOverlay)),
      readOnly(extension.Create<IShellIconOverlayIdentifier>(ReadOnlyOverlay)),
      done(extension.Create<IShellIconOverlayIdentifier>(DoneOverlay))
{
}

std::string Overlays::Of(const wchar_t* path) const
{
    std::string names;
    for (const auto& [overlay, name] :
         {std::pair(readWrite.Get(), "read-write"), {readOnly.Get(), "read-only"}, {done.Get(), "done"}}) {
        const HRESULT answer = overlay->IsMemberOf(path, 0);
        if (answer == S_OK)
            names += name;
        else if (answer != S_FALSE)
            Require(false, "get a yes or no from IsMemberOf");
    }
    return names.empty() ? "none" : names;
}

Icon OverlayIconOf(IShellIconOverlayIdentifier* overlay, int size)
{
    wchar_t path[MAX_PATH];
    int index = 0;
    DWORD flags = 0;
    Require(overlay->GetOverlayInfo(path, MAX_PATH, &index, &flags) == S_OK, "get an overlay's icon location");
    HICON icon = nullptr;
    PrivateExtractIconsW(path, (flags & ISIOI_ICONINDEX) ? index : 0, size, size, &icon, nullptr, 1, 0);
    Require(icon, "extract an overlay's icon");
    return Own(icon);
}

int Pixels::Count(std::uint32_t rgb) const
{
    return static_cast<int>(std::ranges::count_if(argb, [rgb](std::uint32_t pixel) {
        return std::ranges::all_of(std::array{0, 8, 16, 24}, [&](int shift) {
            return std::abs(int{BYTE(pixel >> shift)} - int{BYTE((rgb | 0xFF000000) >> shift)}) < 40;
        });
    }));
}

Pixels PixelsOf(HBITMAP bitmap)
{
    BITMAP shape{};
    Require(GetObjectW(bitmap, sizeof shape, &shape), "measure a bitmap");
    Pixels pixels{shape.bmWidth, shape.bmHeight};
    pixels.argb.resize(static_cast<std::size_t>(shape.bmWidth * shape.bmHeight));
    BITMAPINFO format{ArgbHeader(shape.bmWidth, -shape.bmHeight), {}};
    const std::shared_ptr<HDC__> context(CreateCompatibleDC(nullptr), DeleteDC);
    Require(GetDIBits(context.get(), bitmap, 0, static_cast<UINT>(shape.bmHeight), pixels.argb.data(), &format,
                      DIB_RGB_COLORS),
            "read a bitmap");
    return pixels;
}

Pixels PixelsOf(const Icon& icon)
{
    ICONINFO parts{};
    Require(GetIconInfo(icon.get(), &parts), "read an icon");
    const std::shared_ptr<HBITMAP__> colour(parts.hbmColor, DeleteObject);
    DeleteObject(parts.hbmMask);
    return PixelsOf(colour.get());
}

std::string SolidIconFile(std::uint32_t argb)
{
    std::string image = BytesOf(ArgbHeader(16, 2 * 16));
    for (int i = 0; i < 16 * 16; ++i)
        image += BytesOf(argb);
    image.append(16 * 4, '\0');
    const WORD directory[] = {0, 1, 1, MAKEWORD(16, 16), 0, 1, 32, static_cast<WORD>(image.size()), 0, 22, 0};
    return BytesOf(directory) + image;
}

}  // namespace support
