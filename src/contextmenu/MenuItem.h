// The five commands.
#pragma once

#include <cstdint>
#include <string>

#include "util/StringTable.h"

namespace wexo {

// The code by which the application knows a command.
enum class MenuAction : std::int32_t {
    Download = 3,
    CancelDownload = 4,
    RemoveFromThisDevice = 5,
    RemoveFromAllDevices = 6,
    Share = 7,
};

enum MenuPicture : std::size_t { PictureWexo, PictureRemove, PictureDestroy, MenuPictureCount };

struct MenuItem {
    std::uint32_t commandId;  // counted from the first identifier that the shell grants us
    MenuPicture bitmapIndex;
    StringIndex stringIndex;
    MenuAction action;
    std::string textUtf8{};
    std::wstring text{};
};

inline MenuItem ShareItem{1, PictureWexo, StringShare, MenuAction::Share};
inline MenuItem DownloadItem{2, PictureWexo, StringDownload, MenuAction::Download};
inline MenuItem CancelDownloadItem{3, PictureWexo, StringCancelDownload, MenuAction::CancelDownload};
inline MenuItem RemoveFromThisDeviceItem{4, PictureRemove, StringRemoveFromThisDevice,
                                         MenuAction::RemoveFromThisDevice};
inline MenuItem RemoveFromAllDevicesItem{5, PictureDestroy, StringRemoveFromAllDevices,
                                         MenuAction::RemoveFromAllDevices};
inline constexpr std::uint32_t NextMenuCommandId = 6;

// Fills the string table in the user's language and gives the items their texts, once per process. Any thread may
// call it; all of them return only when the texts are there. After an exception the next call starts over.
void PrepareMenuTexts();

// Null when no item has this identifier.
[[nodiscard]] const MenuItem* FindMenuItem(std::uintptr_t commandId) noexcept;

}  // namespace wexo
