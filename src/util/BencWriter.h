// Building bencoded values and writing them. The caller sees to it that a target is of the type its name says.
#pragma once

#include "util/BencValue.h"
#include "util/string/OutputBuffer.h"

namespace wexo {

// Makes the value an empty dictionary.
BencValue& BencMakeDictionary(BencValue& value);

// Answers the stored value. An entry that is already there stays as it is. A null name is the empty key.
BencValue* BencSet(BencValue& dictionary, const char* name, BencValue value);
BencValue* BencSetInt(BencValue& dictionary, const char* name, std::int32_t number);

// These store UTF-8; a null text gives the empty string. BencSetPath sets the entry "path".
BencValue* BencSetPath(BencValue& dictionary, const wchar_t* path);
BencValue* BencAppendString(BencValue& list, const wchar_t* text);

// Appends the encoded value; one that is none or empty adds nothing. Recurses: for trees that we built ourselves.
// Throws std::length_error for a string of 2 GiB or more.
void BencWrite(OutputBuffer& out, const BencValue& value);

}  // namespace wexo
