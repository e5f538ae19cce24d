#include "fs/util/PathVector.h"

#include <algorithm>
#include <cwchar>
#include <initializer_list>
#include <span>

#include "core/StdAfx.h"

namespace wexo {
namespace {

constexpr std::wstring_view kCloudScheme = L"cloud:";
constexpr std::wstring_view kNetworkPrefix = LR"(\\)";
constexpr std::wstring_view kNetworkComponent = LR"(\)";
constexpr std::wstring_view kLongPrefix = LR"(\\?\)";
constexpr std::wstring_view kDevicePrefix = LR"(\\.\)";
constexpr std::wstring_view kLongNetworkComponent = LR"(\\?\UNC)";
constexpr std::size_t kDriveLength = 2;
constexpr std::size_t kLongDriveLength = kLongPrefix.size() + kDriveLength;

bool IsSeparator(wchar_t character)
{
    return character == L'\\' || character == L'/';
}

// The length of component 0 of a \\?\ path; 0 when the path names neither a drive nor a server.
std::size_t LongRootLength(std::wstring_view text)
{
    constexpr std::size_t kShortestLongNetworkPath = 10;

    if (text[kLongDriveLength - 1] == L':')
        return kLongDriveLength;
    if (text.size() >= kShortestLongNetworkPath && text.starts_with(kLongNetworkComponent) &&
        text[kLongNetworkComponent.size()] == L'\\')
        return kLongNetworkComponent.size();
    return 0;
}

std::wstring JoinTokens(std::span<const std::wstring> tokens, wchar_t between)
{
    constexpr std::size_t kUsualLength = 256;

    std::wstring text;
    text.reserve(kUsualLength);
    for (const std::wstring& token : tokens) {
        if (&token != tokens.data())
            text += between;
        text += token;
    }
    return text;
}

// Each non-empty part but the list's last is followed by the separator, even when only empty parts come after it.
std::wstring JoinSkippingEmpty(std::initializer_list<std::wstring_view> parts, wchar_t separator)
{
    std::wstring text;
    for (const std::wstring_view& part : parts) {
        text += part;
        if (!part.empty() && &part + 1 != parts.end())
            text += separator;
    }
    return text;
}

}  // namespace

TokenVector::TokenVector(std::wstring_view text, wchar_t separator) : separator(separator)
{
    Split(text);
}

void TokenVector::Assign(std::wstring_view text)
{
    clear();
    Split(text);
}

void TokenVector::Split(std::wstring_view text)
{
    text = text.substr(0, text.find(L'\0'));
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t stop = std::min(text.find(separator, start), text.size());
        if (stop > start)
            emplace_back(text.substr(start, stop - start));
        start = stop + 1;
    }
}

PathVector::PathVector(std::wstring_view text, wchar_t separator) : TokenVector({}, separator)
{
    PathVector::Assign(text);
}

void PathVector::Assign(std::wstring_view text)
{
    clear();
    if (text.empty())
        return;
    if (separator == kDetectSeparator)
        separator = text.find(L'/') == std::wstring_view::npos ? L'\\' : L'/';

    if (IsCloudPath(text)) {
        separator = L'/';
        const CloudPath cloud = ParseCloudPath(text);
        push_back(CloudRoot(cloud.host1, cloud.host2, cloud.host3));
        insert(end(), cloud.components.begin(), cloud.components.end());
    } else if (text.size() >= kLongDriveLength && text.starts_with(kLongPrefix)) {
        if (const std::size_t rootLength = LongRootLength(text)) {
            emplace_back(text.substr(0, rootLength));
            Split(text.substr(std::min(rootLength + 1, text.size())));
        }
    } else if (text.size() > kNetworkPrefix.size() && text.starts_with(kNetworkPrefix)) {
        emplace_back(kNetworkComponent);
        Split(text.substr(kNetworkPrefix.size()));
    } else {
        Split(text);
    }
}

bool PathVector::Equals(const PathVector& other) const
{
    return separator == other.separator && std::ranges::equal(*this, other);
}

std::wstring PathVector::Join(wchar_t between, std::size_t count) const
{
    return JoinTokens({data(), count == 0 ? size() : std::min(count, size())}, between);
}

std::wstring PathVector::Parent() const
{
    return size() < 2 ? std::wstring() : Join(separator, size() - 1);
}

bool PathVector::IsUnc() const
{
    return !empty() && (front().starts_with(kLongNetworkComponent) || front() == kNetworkComponent);
}

std::wstring PathVector::Root() const
{
    if (empty())
        return {};
    if (IsUnc())
        return size() < kNetworkRootSize ? L"" : std::wstring(kNetworkPrefix) + JoinPath((*this)[1], (*this)[2]);
    if (front().starts_with(kLongPrefix))
        return front().substr(kLongPrefix.size());
    return front().size() == kDriveLength ? front() : L"";
}

bool IsCloudPath(std::wstring_view text) noexcept
{
    return text.starts_with(kCloudScheme);
}

CloudPath ParseCloudPath(std::wstring_view text)
{
    constexpr std::size_t kRootTokens = 4;

    const TokenVector tokens(text, L'/');
    if (tokens.size() < kRootTokens || tokens[0] != kCloudScheme)
        return {};
    const auto rest = std::span<const std::wstring>(tokens).subspan(kRootTokens);
    return {tokens[1], tokens[2], tokens[3], JoinTokens(rest, L'/'), {rest.begin(), rest.end()}};
}

std::wstring CloudRoot(std::wstring_view host1, std::wstring_view host2, std::wstring_view host3)
{
    return JoinSkippingEmpty({std::wstring(kCloudScheme) + L'/', host1, host2, host3}, L'/');
}

std::wstring JoinPath(std::wstring_view parent, std::wstring_view name)
{
    return JoinSkippingEmpty({parent, name}, L'\\');
}

const wchar_t* FileNamePart(const wchar_t* path) noexcept
{
    const wchar_t* name = path + std::wcslen(path);
    while (name != path && !IsSeparator(name[-1]))
        --name;
    return name;
}

std::wstring TrimRight(std::wstring_view text, std::wstring_view set)
{
    return std::wstring(text.substr(0, text.find_last_not_of(set) + 1));
}

bool IsAbsolutePath(std::wstring_view path) noexcept
{
    if (path.size() <= kDriveLength)
        return false;
    return IsSeparator(path[0]) ? IsSeparator(path[1]) : path[1] == L':' && IsSeparator(path[2]);
}

std::wstring WithLongPrefix(const std::wstring& path)
{
    if (path.starts_with(kLongPrefix))
        return path;

    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size())
        return path;
    full.resize(length);

    if (full.starts_with(kLongPrefix) || full.starts_with(kDevicePrefix))
        return full.replace(0, kLongPrefix.size(), kLongPrefix);
    if (full.starts_with(kNetworkPrefix))
        return full.replace(0, kNetworkComponent.size(), kLongNetworkComponent);
    return full.insert(0, kLongPrefix);
}

}  // namespace wexo
