#include "contextmenu/CommandMessages.h"

#include "fs/util/UncName.h"
#include "util/BencWriter.h"

namespace wexo {

CommandMessages BuildCommandMessages(MenuAction action, std::span<const std::wstring> paths)
{
    CommandMessages messages;
    const auto addMessage = [&]() -> BencValue& {
        BencValue& message = BencMakeDictionary(messages.emplace_back());
        BencSetInt(message, "action", static_cast<std::int32_t>(action));
        return message;
    };

    if (action == MenuAction::Share) {
        BencValue& files = *BencSet(addMessage(), "files", BencValue(BencType::List));
        for (const std::wstring& path : ToUncNames(paths))
            BencAppendString(files, path.c_str());
    } else {
        for (const std::wstring& path : ToUncNames(paths))
            BencSetPath(addMessage(), path.c_str());
    }
    if (!messages.empty())
        BencSetInt(messages.back(), "last", 1);
    return messages;
}

}  // namespace wexo
