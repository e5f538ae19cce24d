// Security descriptors as SDDL texts, normalised so that equal rights give equal texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/StdAfx.h"

namespace wexo {

struct SecurityStrings {
    std::wstring owner;  // "O:..."
    std::wstring group;  // "G:..."
    std::wstring dacl;   // "D:..."
};

enum class InheritFlags { Keep, Clear };
enum class InheritedAces { Keep, Drop };

// Reads the security of a file that was opened with READ_CONTROL, and answers a Win32 error code.
// Without a DACL of its own the answer is 0 and the texts stay as they were.
[[nodiscard]] DWORD ReadSecurityStrings(HANDLE file, SecurityStrings& texts, InheritFlags flags, InheritedAces aces);

// Answers a Win32 error code. The text is replaced only on success.
[[nodiscard]] DWORD SecurityDescriptorToSddl(PSECURITY_DESCRIPTOR descriptor, SECURITY_INFORMATION part,
                                             std::wstring& text);

// The numeric form of an alias or SID; anything else unchanged.
[[nodiscard]] std::wstring NormalizeSid(const std::wstring& text);

// NormalizeSid for what follows "O:" or "G:".
[[nodiscard]] std::wstring NormalizeOwnerOrGroup(const std::wstring& text);

// The account field of each entry, where that field is an alias or empty.
[[nodiscard]] std::vector<std::wstring> ExtractSidAliases(std::wstring_view sddl);

// Puts numeric SIDs in place of those aliases. False, with the text unchanged, when the system refuses the result.
bool ExpandSidAliases(std::wstring& sddl);

// The entries that are not inherited. The pointers are good until the list changes.
[[nodiscard]] std::vector<ACE_HEADER*> ListExplicitAces(ACL& acl);

// Makes inherited entries explicit, and drops those that an explicit entry already covers.
// False, with the text unchanged, on failure.
[[nodiscard]] bool NormalizeDaclString(std::wstring& sddl);

}  // namespace wexo
