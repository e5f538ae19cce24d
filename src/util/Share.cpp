#include "util/Share.h"

#include "fs/util/HandleKinds.h"
#include "util/Metadata.h"

namespace wexo {
namespace {

constexpr wchar_t kMetadataFolder[] = L".wexo";
constexpr wchar_t kIdFile[] = L"ID";
constexpr wchar_t kPropertiesFile[] = L"FolderType";
constexpr wchar_t kTypeStream[] = L"_TYPE";

std::wstring MetadataPath(const std::wstring& shareRoot, const wchar_t* name)
{
    return shareRoot + L'\\' + kMetadataFolder + L'\\' + name;
}

// The first source that opens is the only one that counts, whatever it turns out to hold.
BencValue ReadFirstSource(const std::wstring& shareRoot)
{
    if (FileHandle file(MetadataPath(shareRoot, kPropertiesFile)); file.Open(OpenMode::Read))
        return ReadMetadata(file);

    for (const wchar_t* name : {kMetadataStream, kTypeStream}) {
        StreamHandle stream(PathVector(JoinPath(MetadataPath(shareRoot, kIdFile), name), L'\\'));
        if (stream.Open(OpenMode::Read))
            return ReadMetadata(stream);
    }
    return {};
}

}  // namespace

bool IsShareRoot(const std::wstring& folder)
{
    return IsExistingFile(MetadataPath(folder, kIdFile).c_str());
}

std::wstring FindShareRoot(const std::wstring& path)
{
    const PathVector components(path, L'\\');

    // Anything shorter than \\server\share would send Windows looking for a host or a share named ".wexo".
    const std::size_t shortest = components.IsUnc() ? PathVector::kNetworkRootSize : 1;
    for (std::size_t count = shortest; count <= components.size(); ++count) {
        std::wstring prefix = components.Join(L'\\', count);
        if (!IsShareRoot(prefix))
            continue;
        if (count < components.size() && components[count] == kMetadataFolder)
            return {};
        return prefix;
    }
    return {};
}

bool ReadFolderProperties(const std::wstring& shareRoot, FolderProperties& properties)
{
    const BencValue root = ReadFirstSource(shareRoot);
    if (root.Type() == BencType::None || BencGetInt32(root, "branding") != 0)
        return false;

    properties = {
        .type = static_cast<ShareType>(BencGetInt32(root, "type")),
        .selective = BencGetInt32(root, "mode") != 0,
        .disableRemoveFromAllDevices = BencGetInt32(root, "disable_remove_from_all_devices") != 0,
        .owner = BencGetOwner(root),
    };
    return true;
}

FolderProperties PropertiesOfShare(const std::wstring& shareRoot)
{
    FolderProperties properties;
    if (!shareRoot.empty())
        ReadFolderProperties(shareRoot, properties);
    return properties;
}

}  // namespace wexo
