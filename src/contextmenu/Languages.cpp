/*
 * Turns the archive's entry names into a sorted list of languages and finds the one that fits the
 * user. ListLanguages has to run before ChooseLanguage, which searches the shared LanguageList and
 * answers with a pointer into it; the next rebuild makes that pointer invalid. The user's language
 * and country are packed in the same way as the codes in the entry names, so matching compares
 * plain integers.
 */
#include "contextmenu/Languages.h"

#include <algorithm>
#include <array>

namespace wexo {
namespace {

// A fifth letter is added to the lowest byte again.
LanguageCode PackCode(std::string_view letters)
{
    std::uint32_t code = 0;
    // The cast to an unsigned byte keeps letters from 0x80 up from being sign-extended into the
    // higher bytes. "deAT" gives 0x54416564.
    for (std::size_t place = 0; place < letters.size(); ++place)
        code += std::uint32_t{static_cast<std::uint8_t>(letters[place])} << (8 * (place % 4));
    return static_cast<LanguageCode>(code);
}

}  // namespace

void ListLanguages(const ZipResourceReader& reader)
{
    constexpr std::size_t kLongestDisplayName = 31;
    // Packing no letters gives 0, which is the code of English. An entry with nothing behind its
    // '!' gets -1 instead, so that it does not pass for English.
    constexpr LanguageCode kNoCode = -1;

    LanguageList = {{"English", 0, L""}};
    for (const std::wstring& entryName : reader.EntryNames()) {
        const std::string name = ToUtf8(entryName.c_str());
        const std::size_t mark = name.find('!');
        if (mark == name.npos)
            continue;
        const std::string_view rest = std::string_view(name).substr(mark + 1);
        // "Deutsch!de.txt" leaves "de.txt" here and is packed from "de". Without a dot the whole
        // rest is packed.
        const LanguageCode code = rest.empty() ? kNoCode : PackCode(rest.substr(0, rest.find('.')));
        LanguageList.push_back({name.substr(0, std::min(mark, kLongestDisplayName)), code, entryName});
    }
    std::ranges::sort(LanguageList, CompareLanguageNames, &LanguageEntry::displayName);
}

const LanguageEntry* ChooseLanguage(UserLanguageCodes user) noexcept
{
    // The whole list is searched for the full code first, so an entry for "deAT" wins over one for
    // "de" wherever the two stand.
    for (const LanguageCode code : {user.full, user.shortCode}) {
        const auto match = std::ranges::find(LanguageList, code, &LanguageEntry::code);
        if (match != LanguageList.end())
            return &*match;
    }
    return nullptr;
}

UserLanguageCodes GetUserLanguageCodes()
{
    constexpr std::size_t kLetters = 2;

    // Cut to two letters, Konkani (kok) would get Korean menus.
    std::string language = ToUtf8(UiLanguageInfo(LOCALE_SISO639LANGNAME).c_str());
    // Both codes stay 0, which finds the built-in English.
    if (language.size() > kLetters)
        return {};
    language.resize(kLetters);
    const std::string country = ToUtf8(UiLanguageInfo(LOCALE_SISO3166CTRYNAME).c_str()).substr(0, kLetters);
    return {PackCode(language + country), PackCode(language)};
}

std::wstring UiLanguageInfo(LCTYPE item)
{
    ULONG count = 0;
    ULONG size = 0;
    // The first call only asks for the length. The second fills in a list of names, each closed by
    // a NUL, so c_str() below reads just the first, the most preferred language.
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0)
        return {};
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size) || names.front() == L'\0')
        return {};

    std::array<wchar_t, 31> text{};
    return GetLocaleInfoEx(names.c_str(), item, text.data(), static_cast<int>(text.size())) ? text.data() : L"";
}

bool CompareLanguageNames(std::string_view left, std::string_view right) noexcept
{
    return left < right;
}

}  // namespace wexo
