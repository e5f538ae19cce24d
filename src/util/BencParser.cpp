#include "util/BencParser.h"

#include <algorithm>
#include <charconv>

namespace wexo {
namespace {

// Where the run of decimal digits that starts at `from` ends.
std::size_t EndOfDigits(std::string_view text, std::size_t from)
{
    return std::min(text.find_first_not_of("0123456789", from), text.size());
}

// The number that the text starts with: 0 without digits, the nearest limit when it is out of range.
std::int64_t IntegerOf(std::string_view text)
{
    std::int64_t number = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec == std::errc::result_out_of_range)
        return text.starts_with('-') ? INT64_MIN : INT64_MAX;
    return number;
}

// The value that a token starts; none when it starts no value.
BencValue StartValue(BencToken token, std::string_view text)
{
    switch (token) {
    case BencToken::Integer: return BencValue(BencType::Int64, IntegerOf(text));
    case BencToken::String: return BencValue(std::string(text));
    case BencToken::List: return BencValue(BencType::List);
    case BencToken::Dictionary: return BencValue(BencType::Dictionary);
    default: return {};
    }
}

bool IsContainer(const BencValue& value)
{
    return value.AsList() || value.AsDictionary();
}

// Adds the element or entry that starts with `token`, and answers its value; null when the input is malformed.
BencValue* AddChild(BencValue& container, BencToken token, std::string_view text, IBencParser& parser)
{
    BencValue* child = nullptr;
    if (BencList* list = container.AsList()) {
        child = &list->emplace_back();
    } else {
        if (token != BencToken::String)
            return nullptr;
        const auto [entry, isNew] = container.AsDictionary()->try_emplace(std::string(text));
        if (!isNew)
            return nullptr;
        child = &entry->second;
        token = parser.NextToken(text);
    }
    *child = StartValue(token, text);
    return child->Type() == BencType::None ? nullptr : child;
}

}  // namespace

BencToken BencParser::NextToken(std::string_view& text)
{
    text = {};
    if (rest.empty())
        return BencToken::EndOfInput;
    const char first = rest.front();
    if (first >= '0' && first <= '9')
        return NextString(text);

    rest.remove_prefix(1);
    switch (first) {
    case 'i': return NextInteger(text);
    case 'l': return BencToken::List;
    case 'd': return BencToken::Dictionary;
    case 'e': return BencToken::End;
    default: return BencToken::Error;
    }
}

BencToken BencParser::NextInteger(std::string_view& text) noexcept
{
    // Stored files may rely on this: digits that run into a ':' are the start of a 13-byte field with one more byte
    // as its terminator, provided that the input is long enough for it.
    constexpr std::size_t kFieldLength = 13;

    std::size_t length = EndOfDigits(rest, rest.starts_with('-') ? 1 : 0);
    const char next = length < rest.size() ? rest[length] : '\0';
    if (next == ':' && rest.size() > kFieldLength)
        length = kFieldLength;
    text = rest.substr(0, length);
    rest.remove_prefix(next == 'e' || next == ':' ? length + 1 : length);
    return BencToken::Integer;
}

BencToken BencParser::NextString(std::string_view& text) noexcept
{
    const std::size_t colon = EndOfDigits(rest, 0);
    const std::int64_t length = IntegerOf(rest.substr(0, colon));
    rest.remove_prefix(colon);
    if (!rest.starts_with(':') || length > INT32_MAX || static_cast<std::size_t>(length) >= rest.size())
        return BencToken::Error;
    text = rest.substr(1, static_cast<std::size_t>(length));
    rest.remove_prefix(1 + text.size());
    return BencToken::String;
}

bool BencParse(BencValue& root, IBencParser& parser)
{
    constexpr std::size_t kUsualDepth = 16;

    BencReset(root);
    std::string_view text;
    const BencToken first = parser.NextToken(text);
    BencValue tree = StartValue(first, text);
    if (!IsContainer(tree))
        return false;

    // Only the innermost container grows, so the pointers to the outer ones stay good.
    std::vector<BencValue*> open;
    open.reserve(kUsualDepth);
    open.push_back(&tree);
    while (!open.empty()) {
        const BencToken token = parser.NextToken(text);
        if (token == BencToken::End) {
            open.pop_back();
            continue;
        }
        BencValue* child = AddChild(*open.back(), token, text, parser);
        if (!child)
            return false;
        if (IsContainer(*child))
            open.push_back(child);
    }
    root = std::move(tree);
    return true;
}

}  // namespace wexo
