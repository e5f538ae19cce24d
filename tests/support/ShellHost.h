// Explorer's side of the conversation with a shell extension.
#pragma once

#include <cstdint>
#include <optional>

#include "support/Extension.h"

namespace support {

using Paths = std::vector<std::wstring>;

// The bytes of a CF_HDROP block.
std::string DropBlock(const Paths& paths);

// A data object that offers the block, or nothing at all.
ComPtr<IDataObject> MakeDataObject(std::optional<std::string> dropBlock);

enum Command : UINT { Share = 1, Download, CancelDownload, RemoveFromThisDevice, RemoveFromAllDevices };

struct ShownItem {
    UINT command;
    std::wstring text;
    bool enabled;
    HBITMAP picture;  // the handler's
};

// One right-click.
class ContextMenu {
public:
    static constexpr UINT kFirstId = 100;
    static constexpr UINT kUsualFlags = CMF_EXPLORE | CMF_CANRENAME;

    explicit ContextMenu(ComPtr<IContextMenu> handler);

    void Select(IDataObject* selection) const;
    HRESULT Query(UINT lastId = 0x7FFF, UINT flags = kUsualFlags, UINT position = 0) const;
    // Both of the above.
    HRESULT Open(const Paths& paths) const;

    [[nodiscard]] std::vector<ShownItem> Items() const;
    // The command numbers in order, the greyed ones in brackets: "1 3 (5)".
    [[nodiscard]] std::string Summary() const;
    HRESULT Invoke(UINT_PTR command) const;

    const ComPtr<IContextMenu> handler;
    const std::shared_ptr<HMENU__> menu;
};

using Icon = std::shared_ptr<HICON__>;
Icon Own(HICON icon);

struct FileIcons {
    HRESULT result;
    Icon large;
    Icon small;
};

FileIcons ExtractIcons(IExtractIconW* handler, const std::wstring& path, UINT sizes = MAKELONG(32, 16));

// The three overlay identifiers.
struct Overlays {
    using Identifier = ComPtr<IShellIconOverlayIdentifier>;

    // Through CoCreateInstance, or from the given module.
    Overlays();
    explicit Overlays(const Extension& extension);

    // The identifiers that answer S_OK, by name; "none" without any. Throws at an answer other than S_OK or S_FALSE.
    [[nodiscard]] std::string Of(const wchar_t* path) const;
    [[nodiscard]] std::string Of(const std::wstring& path) const { return Of(path.c_str()); }

    Identifier readWrite;
    Identifier readOnly;
    Identifier done;
};

// The icon that GetOverlayInfo points to.
Icon OverlayIconOf(IShellIconOverlayIdentifier* overlay, int size);

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb{};

    [[nodiscard]] std::uint32_t At(int x, int y) const { return argb.at(static_cast<std::size_t>(y * width + x)); }
    // How many opaque pixels are close to the colour.
    [[nodiscard]] int Count(std::uint32_t rgb) const;
    bool operator==(const Pixels&) const = default;
};

Pixels PixelsOf(HBITMAP bitmap);
Pixels PixelsOf(const Icon& icon);

// An icon file with one 16-pixel image of one colour.
std::string SolidIconFile(std::uint32_t argb);

}  // namespace support
