// Files, shares and placeholders on the real file system.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include "support/Platform.h"

namespace support {

// A new, empty folder that goes away with its content.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::wstring& Path() const { return path; }
    std::wstring operator/(const std::wstring& relative) const { return path + L'\\' + relative; }

private:
    std::wstring path;
};

// These create missing folders and answer the path. A path may name a stream.
std::wstring MakeFolder(const std::wstring& path);
std::wstring MakeFile(const std::wstring& path, std::string_view content = "content");
std::wstring MakeCopy(const std::wstring& original, const std::wstring& path);

void ResizeFile(const std::wstring& path, std::int64_t size);
// Nothing when the file does not open.
std::optional<std::string> Content(const std::wstring& path);
bool Exists(const std::wstring& path);
std::set<std::wstring> NamesIn(const std::wstring& folder);

struct ShareSettings {
    int type = 2;
    int mode = 1;
    std::wstring owner = UserName();
    std::string moreEntries{};

    [[nodiscard]] std::string Encode() const;
};

// Where a share keeps its properties, relative to its metadata folder.
inline constexpr const wchar_t* kPropertySources[] = {L"FolderType", L"ID:com.plendor.Wexo", L"ID:_TYPE"};

std::wstring MakeShare(const std::wstring& root, std::string_view properties = ShareSettings().Encode(),
                       const wchar_t* source = kPropertySources[0]);

enum class StandsFor { File = 1, Folder = 2 };
std::wstring MakePlaceholder(const std::wstring& path, int percent, StandsFor kind = StandsFor::File);

}  // namespace support
