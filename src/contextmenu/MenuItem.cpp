/*
 * Gives the five menu items their texts and finds an item by its command number. PrepareMenuTexts
 * has to return before anyone reads a text, while the numbers are fixed from the start.
 */
#include "contextmenu/MenuItem.h"

#include "contextmenu/Translations.h"
#include "core/Once.h"
#include "util/BuiltInStrings.h"
#include "util/string/TextConversion.h"

namespace wexo {
namespace {

// Both functions below walk this list: an item that is missing here gets no text and is not found.
constexpr MenuItem* kMenuItems[] = {&ShareItem, &DownloadItem, &CancelDownloadItem, &RemoveFromThisDeviceItem,
                                    &RemoveFromAllDevicesItem};

Once TextSetUp;

void InitMenuItemText(MenuItem& item)
{
    item.text = StringTable[item.stringIndex];
    item.textUtf8 = ToUtf8(item.text.c_str());
}

}  // namespace

void PrepareMenuTexts()
{
    TextSetUp.Run([] {
        PrepareBuiltInStrings();
        UseBuiltInStrings();
        InitTranslations();
        // Comes last, because the items copy their texts out of StringTable and do not follow
        // later changes to it.
        for (MenuItem* item : kMenuItems)
            InitMenuItemText(*item);
    });
}

const MenuItem* FindMenuItem(std::uintptr_t commandId) noexcept
{
    for (const MenuItem* item : kMenuItems) {
        if (item->commandId == commandId)
            return item;
    }
    return nullptr;
}

}  // namespace wexo
