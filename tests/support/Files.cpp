/*
 * Makes and removes the files, shares and placeholders that the tests work on. Creating a file
 * first creates its missing parents, through MakeParent and MakeFolder, which call each other
 * until they meet a folder that exists. Shares and placeholders are ordinary files and streams
 * written by MakeFile, and a failed step is reported through Require. TempFolder deletes its whole
 * tree at the end.
 */
#include "support/Files.h"

#include <atomic>

namespace support {
namespace {

// Shares reading, writing and deleting, so a handle held here does not keep others from the file.
Handle Open(const std::wstring& path, DWORD access, DWORD disposition)
{
    return Own(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           disposition, 0, nullptr));
}

void MakeParent(const std::wstring& path)
{
    MakeFolder(path.substr(0, path.rfind(L'\\')));
}

// A missing path gives INVALID_FILE_ATTRIBUTES, which has every bit set, so it skips to a
// RemoveDirectoryW that fails without effect.
void Remove(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // DeleteFileW refuses read-only files.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
        return;
    }
    // A link to a folder is removed without being entered, so what it points to survives.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        for (const std::wstring& name : NamesIn(path))
            Remove(path + L'\\' + name);
    }
    RemoveDirectoryW(path.c_str());
}

}  // namespace

TempFolder::TempFolder()
{
    // Together with the process number, the counter keeps folders apart between threads and
    // between processes running at once.
    static std::atomic<unsigned> next = GetTickCount();
    wchar_t parent[MAX_PATH];
    Require(GetTempPathW(MAX_PATH, parent), "find the temporary folder");
    path = parent + (L"wexo-" + std::to_wstring(GetCurrentProcessId()) + L'-' + std::to_wstring(next++));
    Require(CreateDirectoryW(path.c_str(), nullptr), "create " + Utf8(path));
}

TempFolder::~TempFolder()
{
    // The prefix lets the deletion reach paths of 260 characters or more.
    Remove(LR"(\\?\)" + path);
}

std::wstring MakeFolder(const std::wstring& path)
{
    if (!Exists(path)) {
        // Ends the recursion with an error when no part of the path exists, as on a missing drive.
        Require(path.find(L'\\') != path.npos, "find " + Utf8(path));
        MakeParent(path);
        Require(CreateDirectoryW(path.c_str(), nullptr), "create " + Utf8(path));
    }
    return path;
}

std::wstring MakeFile(const std::wstring& path, std::string_view content)
{
    // Cuts at the last backslash, so a stream name after a colon stays with its file.
    MakeParent(path);
    const Handle file = Open(path, GENERIC_WRITE, CREATE_ALWAYS);
    DWORD written = 0;
    Require(file && WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr),
            "write " + Utf8(path));
    return path;
}

std::wstring MakeCopy(const std::wstring& original, const std::wstring& path)
{
    MakeParent(path);
    Require(CopyFileW(original.c_str(), path.c_str(), FALSE), "copy " + Utf8(original));
    return path;
}

void ResizeFile(const std::wstring& path, std::int64_t size)
{
    const Handle file = Open(path, GENERIC_WRITE, OPEN_EXISTING);
    Require(file && SetFilePointerEx(file.get(), {.QuadPart = size}, nullptr, FILE_BEGIN) && SetEndOfFile(file.get()),
            "resize " + Utf8(path));
}

std::optional<std::string> Content(const std::wstring& path)
{
    const Handle file = Open(path, GENERIC_READ, OPEN_EXISTING);
    if (!file)
        return std::nullopt;
    std::string content(GetFileSize(file.get(), nullptr), '\0');
    DWORD read = 0;
    Require(ReadFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &read, nullptr),
            "read " + Utf8(path));
    return content;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::set<std::wstring> NamesIn(const std::wstring& folder)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    for (bool found = search != INVALID_HANDLE_VALUE; found; found = FindNextFileW(search, &entry))
        names.insert(entry.cFileName);
    FindClose(search);
    names.erase(L".");
    names.erase(L"..");
    return names;
}

std::string ShareSettings::Encode() const
{
    // The length counts UTF-8 bytes, not characters. Type 2, mode 1 and owner "user" give
    // d4:typei2e4:modei1e5:owner4:usere.
    const std::string name = Utf8(owner);
    return "d4:typei" + std::to_string(type) + "e4:modei" + std::to_string(mode) + "e5:owner" +
           std::to_string(name.size()) + ':' + name + moreEntries + 'e';
}

std::wstring MakeShare(const std::wstring& root, std::string_view properties, const wchar_t* source)
{
    // ID is made only if missing, because CREATE_ALWAYS would discard the streams in which it may
    // hold properties.
    if (const std::wstring id = root + LR"(\.wexo\ID)"; !Exists(id))
        MakeFile(id);
    MakeFile(root + LR"(\.wexo\)" + source, properties);
    return root;
}

std::wstring MakePlaceholder(const std::wstring& path, int percent, StandsFor kind)
{
    // The file comes before its stream, since recreating it afterwards would drop the stream. For
    // 45 percent and a file, the stream holds d10:mfw_statusi45e8:mfw_typei1ee.
    MakeFile(path, "");
    MakeFile(path + L":com.plendor.Wexo", "d10:mfw_statusi" + std::to_string(percent) + "e8:mfw_typei" +
                                              std::to_string(static_cast<int>(kind)) + "ee");
    return path;
}

}  // namespace support
