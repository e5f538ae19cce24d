/*
 * Builds bencoded trees and encodes them. The dictionary setters go through BencSet, which fills
 * only missing entries, and BencWrite walks the finished tree and appends to one buffer as it
 * goes. When a string is too long, the output that came before it stays in the buffer.
 */
#include "util/BencWriter.h"

#include <array>
#include <climits>
#include <stdexcept>

#include "util/string/Format.h"
#include "util/string/TextConversion.h"

namespace wexo {
namespace {

template <class Number>
void WriteNumber(OutputBuffer& out, const char* format, Number number)
{
    // The longest number, a minus sign and 19 digits between "i" and "e", takes 22 characters and
    // a NUL.
    std::array<char, 64> text{};
    FormatToBufferA(text.data(), text.size(), format, number);
    out.Append(text.data());
}

void WriteBytes(OutputBuffer& out, const std::string& bytes)
{
    if (bytes.size() > INT_MAX)
        throw std::length_error("bencoded string");
    WriteNumber(out, "%d:", static_cast<int>(bytes.size()));
    out.Append(bytes);
}

}  // namespace

BencValue& BencMakeDictionary(BencValue& value)
{
    return value = BencValue(BencType::Dictionary);
}

// The answered pointer survives later insertions, because map nodes stay where they are.
BencValue* BencSet(BencValue& dictionary, const char* name, BencValue value)
{
    const auto [entry, isNew] = dictionary.AsDictionary()->try_emplace(name ? name : "");
    if (isNew)
        entry->second = std::move(value);
    return &entry->second;
}

BencValue* BencSetInt(BencValue& dictionary, const char* name, std::int32_t number)
{
    return BencSet(dictionary, name, BencValue(BencType::Int32, number));
}

BencValue* BencSetPath(BencValue& dictionary, const wchar_t* path)
{
    return BencSet(dictionary, "path", BencValue(ToUtf8(path)));
}

// The answered pointer is good only until the list grows again.
BencValue* BencAppendString(BencValue& list, const wchar_t* text)
{
    return &list.AsList()->emplace_back(ToUtf8(text));
}

void BencWrite(OutputBuffer& out, const BencValue& value)
{
    if (const std::int64_t* number = value.AsNumber()) {
        WriteNumber(out, "i%Lde", *number);
    } else if (const std::string* bytes = value.AsString()) {
        WriteBytes(out, *bytes);
    } else if (const BencList* list = value.AsList()) {
        out.Append("l");
        for (const BencValue& element : *list)
            BencWrite(out, element);
        out.Append("e");
    } else if (const BencDictionary* dictionary = value.AsDictionary()) {
        out.Append("d");
        // The map's order yields the sorted keys that bencode asks for. A sole entry "path" with
        // the text "a" comes out as d4:path1:ae.
        for (const auto& [key, entry] : *dictionary) {
            WriteBytes(out, key);
            BencWrite(out, entry);
        }
        out.Append("e");
    }
}

}  // namespace wexo
