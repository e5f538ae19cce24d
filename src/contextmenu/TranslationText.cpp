/*
 * Reads translation files and writes their texts into the shared StringTable.
 * DecodeTranslationText turns the bytes of a file into wide text. ApplyTranslation pairs the lines
 * of a language file with those of the English file, whereas ApplyOverride reads one text in which
 * key and translation lines alternate, and reports what did not match. Both find entries by their
 * built-in English text, each through an EntryMatcher of its own.
 */
#include "contextmenu/TranslationText.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <utility>

#include "util/BuiltInStrings.h"
#include "util/string/TextConversion.h"

namespace wexo {
namespace {

// Cuts the first line off the text, and with it the whole run of line breaks behind it.
std::wstring TakeLine(std::wstring_view& text)
{
    constexpr std::wstring_view kBreaks = L"\r\n";

    // From "a\r\n\r\nb" this takes "a" and leaves "b". Blank lines vanish in this way, so an empty
    // text has to be written as "*".
    std::wstring line(text.substr(0, text.find_first_of(kBreaks)));
    text.remove_prefix(std::min(text.find_first_not_of(kBreaks, line.size()), text.size()));
    return line;
}

// A closing '*' lets a line be empty or end in a blank.
std::wstring WithoutStar(std::wstring line)
{
    if (line.ends_with(L'*'))
        line.pop_back();
    return line;
}

std::wstring Unescaped(std::wstring line)
{
    // Decoding never lengthens a line, so it works in place and the leftover end is cut off here.
    // The length comes from the pointers because a decoded line may contain NULs.
    line.resize(static_cast<std::size_t>(UnescapeTranslation(line.data()) - line.data()));
    return line;
}

// The part behind a NUL belongs to the key, where it can tell entries with the same visible text
// apart. It is not part of the text to show.
std::wstring_view UpToNul(std::wstring_view text)
{
    return text.substr(0, text.find(L'\0'));
}

// Finds entries by their built-in text, each of them once.
class EntryMatcher {
public:
    std::optional<std::size_t> Take(std::wstring_view english)
    {
        for (std::size_t index = 0; index < kStringCount; ++index) {
            // Skipping matched entries lets a repeated call with the same text go on to the next
            // entry that has it.
            if (!matched[index] && BuiltInString(index) == english) {
                matched[index] = true;
                return index;
            }
        }
        return std::nullopt;
    }

private:
    std::bitset<kStringCount> matched;
};

// One list in the report. It gets its heading with its first item.
class ReportSection {
public:
    ReportSection(OutputBuffer& report, std::string_view title) : report(report), title(title) {}

    void Add(std::wstring_view item)
    {
        if (!std::exchange(started, true))
            WriteHeading();

        // Starts as true so that an empty item is written as "*" and not as a blank line. An item
        // that ends in a blank or a tab gets the star as well.
        bool needsStar = true;
        for (const wchar_t character : item) {
            if (character == L'\0') {
                report.Append("||");
            } else if (character == L'\r' || character == L'\n') {
                report.Append(character == L'\r' ? "\\r" : "\\n");
            } else {
                const auto byte = static_cast<char>(character);  // not UTF-8: the built-in texts are ASCII
                report.Append({&byte, 1});
                needsStar = byte == ' ' || byte == '\t';
            }
        }
        report.Append(needsStar ? "*\r\n" : "\r\n");
    }

private:
    void WriteHeading()
    {
        // Only a section that follows earlier output is set off by blank lines.
        if (report.Size() != 0)
            report.Append("\r\n\r\n");
        report.Append("*******\r\n");
        report.Append(title);
        report.Append("\r\n*******\r\n");
    }

    OutputBuffer& report;
    std::string_view title;
    bool started = false;
};

}  // namespace

HeapBlock<wchar_t> DecodeTranslationText(std::string_view bytes)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    bytes = bytes.substr(0, bytes.find('\0'));
    // An empty view may have a null data pointer, hence the literal.
    return MultiByteToWide(kDefaultCodePage, bytes.empty() ? "" : bytes.data(), bytes.size());
}

wchar_t* UnescapeTranslation(wchar_t* text) noexcept
{
    wchar_t* out = text;
    while (wchar_t character = *text++) {
        // A backslash at the very end has nothing to escape and stays as it is. One before a '|'
        // keeps a pair from becoming a NUL: "\||" gives "||".
        if (character == L'\\' && *text != L'\0') {
            const wchar_t escaped = *text++;
            character = escaped == L'n' ? L'\n' : escaped == L'r' ? L'\r' : escaped;
        } else if (character == L'|' && *text == L'|') {
            ++text;
            character = L'\0';
        }
        *out++ = character;
    }
    *out = L'\0';
    // Points at the closing NUL, which gives callers the length even when "||" has put NULs into
    // the text: "a||b" ends 3 characters on.
    return out;
}

void ApplyTranslation(std::wstring_view language, std::wstring_view english)
{
    EntryMatcher matcher;
    // The two files are matched by line position alone, so a line too many in one of them shifts
    // every pair behind it. The shorter file ends the loop.
    while (!language.empty() && !english.empty()) {
        std::wstring translation(UpToNul(Unescaped(WithoutStar(TakeLine(language)))));
        SubstituteAppNames(translation);
        const std::wstring key = Unescaped(WithoutStar(TakeLine(english)));
        // Fills every entry that has this English text. It ends because each Take marks another
        // entry; the same key further down then finds nothing.
        while (const auto index = matcher.Take(key))
            StringTable[*index] = translation;
    }
}

void ApplyOverride(std::wstring_view text, OutputBuffer& report)
{
    ReportSection unknown(report, "List of unknown strings in the language file:");
    EntryMatcher matcher;
    // Otherwise the first key would be empty, and keys and translations would change places.
    if (text.starts_with(L'\r') || text.starts_with(L'\n'))
        TakeLine(text);

    // Here the '*' goes after the escapes are decoded; in a language file it goes before.
    while (!text.empty()) {
        // "a\*" shows the difference: here it becomes "a*" and then "a", while ApplyTranslation
        // drops the star first and is left with "a\".
        const std::wstring key = WithoutStar(Unescaped(TakeLine(text)));
        // Takes one entry for each key line, so a text that is built in twice needs two pairs of
        // lines.
        const std::optional<std::size_t> index = matcher.Take(key);
        if (!index)
            unknown.Add(key);
        // A last key without a translation is still checked above, but changes nothing.
        if (text.empty())
            break;
        const std::wstring translation = WithoutStar(Unescaped(TakeLine(text)));
        // A translation of "?" leaves the entry as it was.
        if (index && translation != L"?")
            StringTable[*index] = UpToNul(translation);
    }

    ReportSection untranslated(report, "List of strings not found in the language file:");
    for (std::size_t index = 0; index < kStringCount; ++index) {
        // Goes by the text now in the table, so a translation that equals the English is listed
        // too. The complete built-in text is reported, with the part behind its NUL.
        if (StringTable[index] == UpToNul(BuiltInString(index)))
            untranslated.Add(BuiltInString(index));
    }
}

}  // namespace wexo
