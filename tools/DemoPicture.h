// Draws what the DLLs answered. GDI+ composes it, because Wine draws menu pictures without their transparency.
#pragma once

#include "support/ShellHost.h"

namespace demo {

struct MenuLine {
    std::wstring text;
    bool enabled;
    support::Pixels picture;
};

struct Item {
    std::wstring name;
    std::wstring note;
    support::Pixels icon;
    std::optional<support::Pixels> overlay;
    std::vector<MenuLine> menu;
};

struct Section {
    std::wstring title;
    std::vector<Item> items;
    bool showMenus;
};

void DrawPicture(const std::vector<Section>& sections, const std::wstring& path);

}  // namespace demo
