#include "support/LogCapture.h"

#include <regex>

#include "support/Files.h"

#include <shlobj.h>

namespace support {

Redirection RedirectApplicationData(HMODULE module, const std::wstring& folder)
{
    return REDIRECT_IN(module, SHGetSpecialFolderPathW, [folder](auto, HWND, wchar_t* path, int which, BOOL) {
        return which == CSIDL_APPDATA && lstrcpynW(path, folder.c_str(), MAX_PATH);
    });
}

std::vector<std::wstring> LogLines(const std::wstring& path)
{
    const std::string bytes = Content(path).value_or("");
    std::wstring_view text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
    std::vector<std::wstring> lines;
    for (std::size_t end = 0; (end = text.find(L"\r\n")) != text.npos; text.remove_prefix(end + 2))
        lines.emplace_back(text.substr(0, end));
    Require(text.empty() && bytes.size() % 2 == 0, "find the end of the last log line");
    return lines;
}

std::vector<std::wstring> LogMessages(const std::wstring& path)
{
    const std::wregex form(LR"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.000 \(\w+\.exe:\d+\) (.*))");
    std::vector<std::wstring> messages;
    for (const std::wstring& line : LogLines(path)) {
        std::wsmatch match;
        Require(std::regex_match(line, match, form), "parse the log line " + Utf8(line));
        messages.push_back(match[1]);
    }
    return messages;
}

}  // namespace support
