/*
 * Turns the owner, group and DACL of a security descriptor into SDDL texts that can be compared as
 * strings. One path starts from an open file handle, the other from a DACL text that is parsed
 * first. Both edit the access entries in place inside the descriptor, convert it back to text, and
 * then put numeric SIDs where that text has letter aliases. The aliases have to come last, because
 * the conversion to text writes them anew.
 */
#include "fs/util/SecurityStrings.h"

#include <algorithm>
#include <cstring>

#include "fs/util/UniqueResource.h"

#include <aclapi.h>
#include <sddl.h>

namespace wexo {
namespace {

using UniqueDescriptor = UniqueLocal<PSECURITY_DESCRIPTOR>;

enum class AceFate { Keep, Delete };

// Empty when the system rejects the text; callers test the result instead of an error code.
UniqueDescriptor ParseSddl(const std::wstring& sddl)
{
    UniqueDescriptor descriptor;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, descriptor.Put(), nullptr);
    return descriptor;
}

// `dacl` is null when the descriptor's DACL is absent, null or defaulted.
bool GetOwnDacl(PSECURITY_DESCRIPTOR descriptor, ACL*& dacl)
{
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    // The pointer leads into the descriptor itself, so edits made through it show up when the
    // descriptor is converted to text later.
    if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted))
        return false;
    if (!present || defaulted)
        dacl = nullptr;
    return true;
}

ACE_HEADER* AceAt(ACL& acl, DWORD index)
{
    void* ace = nullptr;
    return GetAce(&acl, index, &ace) ? static_cast<ACE_HEADER*>(ace) : nullptr;
}

// Lets `edit` change each entry and decide its fate.
template <class Edit>
bool EditAces(ACL& acl, Edit edit)
{
    // The index stays put after a deletion, because the entries behind it move down. With three
    // entries, deleting 1 brings the old 2 to index 1 and lowers AceCount to 2, so the count is
    // read again on each pass.
    for (DWORD index = 0; index < acl.AceCount;) {
        ACE_HEADER* ace = AceAt(acl, index);
        if (!ace)
            return false;
        if (edit(*ace) == AceFate::Keep)
            ++index;
        else if (!DeleteAce(&acl, index))
            return false;
    }
    return true;
}

void ClearAceFlags(ACE_HEADER& ace, unsigned flags)
{
    ace.AceFlags = static_cast<BYTE>(ace.AceFlags & ~flags);
}

// Compares flags too, so a caller that wants to ignore one has to clear it first. Allow and deny
// entries match on mask and SID; other types have to match byte for byte.
bool SameAce(ACE_HEADER& left, ACE_HEADER& right)
{
    if (left.AceType != right.AceType || left.AceFlags != right.AceFlags)
        return false;
    if (left.AceType != ACCESS_ALLOWED_ACE_TYPE && left.AceType != ACCESS_DENIED_ACE_TYPE)
        return left.AceSize == right.AceSize && std::memcmp(&left, &right, left.AceSize) == 0;

    // The two types have one layout.
    auto& leftEntry = reinterpret_cast<ACCESS_ALLOWED_ACE&>(left);
    auto& rightEntry = reinterpret_cast<ACCESS_ALLOWED_ACE&>(right);
    return leftEntry.Mask == rightEntry.Mask && EqualSid(&leftEntry.SidStart, &rightEntry.SidStart);
}

// The captures of \((?:[^;]*;){5}([A-Z]*)[;\)] as views into the text. Matched by hand, since std::regex recurses
// per character and would weigh more than the rest of the module.
std::vector<std::wstring_view> FindAliases(std::wstring_view sddl)
{
    constexpr auto kEnd = std::wstring_view::npos;
    constexpr int kFieldsBeforeAccount = 5;

    std::vector<std::wstring_view> aliases;
    for (std::size_t open = sddl.find(L'('); open != kEnd; open = sddl.find(L'(', open + 1)) {
        std::size_t semicolon = open;
        for (int field = 0; field < kFieldsBeforeAccount; ++field) {
            semicolon = sddl.find(L';', semicolon + 1);
            // With fewer than five semicolons left here, no later parenthesis can have five
            // either, so the search ends.
            if (semicolon == kEnd)
                return aliases;
        }
        const std::size_t start = semicolon + 1;
        const std::size_t stop = sddl.find_first_not_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ", start);
        // In (A;;WD;;;WD) the fifth semicolon is at 8, so start is 9 and stop is 11, the closing
        // parenthesis. A numeric SID such as S-1-1-0 stops at its first hyphen and is passed over.
        // An empty account gives an empty view.
        if (stop != kEnd && (sddl[stop] == L';' || sddl[stop] == L')')) {
            aliases.push_back(sddl.substr(start, stop - start));
            open = stop;
        }
    }
    return aliases;
}

}  // namespace

DWORD ReadSecurityStrings(HANDLE file, SecurityStrings& texts, InheritFlags flags, InheritedAces aces)
{
    UniqueDescriptor descriptor;
    DWORD result = GetSecurityInfo(file, SE_FILE_OBJECT,
                                   OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                   nullptr, nullptr, nullptr, nullptr, descriptor.Put());
    if (result != ERROR_SUCCESS)
        return result;

    ACL* dacl = nullptr;
    if (!GetOwnDacl(descriptor.Get(), dacl))
        return GetLastError();
    if (!dacl)
        return ERROR_SUCCESS;

    const bool edited = EditAces(*dacl, [&](ACE_HEADER& ace) {
        constexpr unsigned kInheritance = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
        if ((ace.AceFlags & INHERITED_ACE) && aces == InheritedAces::Drop)
            return AceFate::Delete;
        if (flags == InheritFlags::Clear)
            ClearAceFlags(ace, kInheritance);
        // Without an inheritance flag the no-propagate flag has no meaning, but it would still
        // make texts differ. Flags 0x06 become 0x04 under Clear, and 0 here.
        if (!(ace.AceFlags & kInheritance))
            ClearAceFlags(ace, NO_PROPAGATE_INHERIT_ACE);
        return AceFate::Keep;
    });
    if (!edited)
        return GetLastError();

    // The first error is kept and skips the later conversions, so on failure some texts may
    // already be replaced while others hold what the caller passed in.
    result = SecurityDescriptorToSddl(descriptor.Get(), DACL_SECURITY_INFORMATION, texts.dacl);
    ExpandSidAliases(texts.dacl);
    if (result == ERROR_SUCCESS)
        result = SecurityDescriptorToSddl(descriptor.Get(), OWNER_SECURITY_INFORMATION, texts.owner);
    texts.owner = NormalizeOwnerOrGroup(texts.owner);
    if (result == ERROR_SUCCESS)
        result = SecurityDescriptorToSddl(descriptor.Get(), GROUP_SECURITY_INFORMATION, texts.group);
    texts.group = NormalizeOwnerOrGroup(texts.group);
    return result;
}

DWORD SecurityDescriptorToSddl(PSECURITY_DESCRIPTOR descriptor, SECURITY_INFORMATION part, std::wstring& text)
{
    UniqueLocal<wchar_t*> converted;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, part, converted.Put(),
                                                              nullptr))
        return GetLastError();
    text = converted ? converted.Get() : L"";
    return ERROR_SUCCESS;
}

std::wstring NormalizeSid(const std::wstring& text)
{
    UniqueLocal<PSID> sid;
    UniqueLocal<wchar_t*> numeric;
    // The round trip through a binary SID turns BA into S-1-5-32-544 and leaves a numeric SID
    // numeric.
    if (!ConvertStringSidToSidW(text.c_str(), sid.Put()) || !ConvertSidToStringSidW(sid.Get(), numeric.Put()))
        return text;
    return numeric.Get();
}

std::wstring NormalizeOwnerOrGroup(const std::wstring& text)
{
    constexpr std::size_t kTagLength = 2;
    // The tag is kept apart because the system converts a bare SID only: O:BA becomes
    // O:S-1-5-32-544.
    return text.size() < kTagLength ? text : text.substr(0, kTagLength) + NormalizeSid(text.substr(kTagLength));
}

std::vector<std::wstring> ExtractSidAliases(std::wstring_view sddl)
{
    const std::vector<std::wstring_view> aliases = FindAliases(sddl);
    // Copies the views, which would otherwise depend on the caller's buffer.
    return {aliases.begin(), aliases.end()};
}

bool ExpandSidAliases(std::wstring& sddl)
{
    // Each alias is replaced where it was found: the same letters can name a right, as in (A;;WD;;;WD).
    std::wstring expanded;
    // Marks how far the source has been copied. The views point into the same buffer, so sddl must
    // not change before the loop and the final append are done.
    const wchar_t* copied = sddl.c_str();
    for (const std::wstring_view alias : FindAliases(sddl)) {
        if (alias.empty())
            continue;
        // Takes the text between the last alias and this one, then the SID: D:(A;;WD;;;WD) becomes
        // D:(A;;WD;;;S-1-1-0), with the right untouched.
        expanded.append(copied, alias.data()).append(NormalizeSid(std::wstring(alias)));
        copied = alias.data() + alias.size();
    }
    expanded += copied;

    if (!ParseSddl(expanded))
        return false;
    sddl = std::move(expanded);
    return true;
}

std::vector<ACE_HEADER*> ListExplicitAces(ACL& acl)
{
    std::vector<ACE_HEADER*> aces;
    for (DWORD index = 0; index < acl.AceCount; ++index) {
        ACE_HEADER* ace = AceAt(acl, index);
        // An entry that cannot be fetched is left out without a sign to the caller.
        if (ace && !(ace->AceFlags & INHERITED_ACE))
            aces.push_back(ace);
    }
    return aces;
}

bool NormalizeDaclString(std::wstring& sddl)
{
    const UniqueDescriptor descriptor = ParseSddl(sddl);
    ACL* dacl = nullptr;
    if (!descriptor || !GetOwnDacl(descriptor.Get(), dacl))
        return false;
    if (!dacl)
        return true;

    // Deleting an entry moves the ones behind it, so the explicit entries are looked up in a copy.
    const auto* bytes = reinterpret_cast<const BYTE*>(dacl);
    std::vector<BYTE> original(bytes, bytes + dacl->AclSize);
    const std::vector<ACE_HEADER*> explicitAces = ListExplicitAces(*reinterpret_cast<ACL*>(original.data()));

    const bool edited = EditAces(*dacl, [&](ACE_HEADER& ace) {
        if (!(ace.AceFlags & INHERITED_ACE))
            return AceFate::Keep;
        // This has to precede the comparison, which includes flags: an inherited 0x13 becomes 0x03
        // and can then equal an explicit 0x03. Two equal inherited entries both stay unless an
        // explicit one matches, since the list was made before any flag was cleared.
        ClearAceFlags(ace, INHERITED_ACE);
        const bool covered = std::ranges::any_of(explicitAces, [&](ACE_HEADER* other) { return SameAce(ace, *other); });
        return covered ? AceFate::Delete : AceFate::Keep;
    });
    if (!edited || SecurityDescriptorToSddl(descriptor.Get(), DACL_SECURITY_INFORMATION, sddl) != ERROR_SUCCESS)
        return false;
    // The result is not passed on: if the expansion is refused, the text keeps its aliases and the
    // answer is still true.
    ExpandSidAliases(sddl);
    return true;
}

}  // namespace wexo
