// Text split into tokens, and paths split into components. Nothing here touches the file system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wexo {

// The non-empty pieces of a text between its separators.
class TokenVector : public std::vector<std::wstring> {
public:
    TokenVector(std::wstring_view text, wchar_t separator);

    virtual void Assign(std::wstring_view text);

    // Appends the tokens of the text, which ends at its first NUL.
    void Split(std::wstring_view text);

    [[nodiscard]] wchar_t Separator() const noexcept { return separator; }

protected:
    wchar_t separator;
};

// The components of a path. Four forms keep their prefix in component 0, so that joining gives the path back:
//
//   \\?\C:\a              \\?\C:            a
//   \\?\UNC\srv\share     \\?\UNC           srv   share
//   \\srv\share           \                 srv   share
//   cloud://h1/h2/h3/a    cloud://h1/h2/h3  a
//
// Any other \\?\ path has no components, and any other leading separator is lost.
class PathVector : public TokenVector {
public:
    // Takes '/' when the text holds one anywhere, and '\' otherwise.
    static constexpr wchar_t kDetectSeparator = 0;
    // The components of a network path up to and including its share.
    static constexpr std::size_t kNetworkRootSize = 3;

    explicit PathVector(std::wstring_view text, wchar_t separator = kDetectSeparator);

    void Assign(std::wstring_view text) override;
    virtual ~PathVector() = default;
    [[nodiscard]] virtual bool ReservedQuery() const { return false; }
    // The same separator and the same components, letter case included.
    [[nodiscard]] virtual bool Equals(const PathVector& other) const;

    // The first `count` components; all of them for 0.
    [[nodiscard]] std::wstring Join(wchar_t between, std::size_t count = 0) const;
    // All components but the last; empty when there are none.
    [[nodiscard]] std::wstring Parent() const;
    [[nodiscard]] bool IsUnc() const;
    // "C:" or "\\server\share", without a long-path prefix; empty when the path has no root.
    [[nodiscard]] std::wstring Root() const;
};

// A path of the application's own remote form, cloud://host1/host2/host3/rest.
struct CloudPath {
    std::wstring host1;
    std::wstring host2;
    std::wstring host3;
    std::wstring rest;
    std::vector<std::wstring> components;
};

[[nodiscard]] bool IsCloudPath(std::wstring_view text) noexcept;

// All fields are empty unless the text is well-formed.
[[nodiscard]] CloudPath ParseCloudPath(std::wstring_view text);

[[nodiscard]] std::wstring CloudRoot(std::wstring_view host1, std::wstring_view host2, std::wstring_view host3);

// parent\name; the name alone when the parent is empty.
[[nodiscard]] std::wstring JoinPath(std::wstring_view parent, std::wstring_view name);

// What follows the last '\' or '/', as a pointer into `path`.
[[nodiscard]] const wchar_t* FileNamePart(const wchar_t* path) noexcept;

// The text without its trailing run of characters from `set`.
[[nodiscard]] std::wstring TrimRight(std::wstring_view text, std::wstring_view set);

// True when the path depends on neither the current drive nor the current folder, as "\a" and "C:a" do.
[[nodiscard]] bool IsAbsolutePath(std::wstring_view path) noexcept;

// The full \\?\ form of a path, which Windows takes at any length and letter for letter. So "..", "/" and trailing
// dots and blanks are resolved here, as they would be without the prefix. Unchanged when that fails.
[[nodiscard]] std::wstring WithLongPrefix(const std::wstring& path);

}  // namespace wexo
