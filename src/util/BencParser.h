// Reading bencode. Safe on any input.
#pragma once

#include <string_view>

#include "util/BencValue.h"

namespace wexo {

enum class BencToken { Error = 0, Integer = 1, String = 2, List = 3, Dictionary = 4, End = 5, EndOfInput = 6 };

class IBencParser {
public:
    virtual ~IBencParser() = default;

    // `text` receives the characters of an integer or the bytes of a string, and is empty for any other token.
    [[nodiscard]] virtual BencToken NextToken(std::string_view& text) = 0;
};

// Tokenizes a buffer, which must outlive it.
class BencParser final : public IBencParser {
public:
    BencParser(const char* begin, const char* end) noexcept : rest(begin, end) {}

    BencToken NextToken(std::string_view& text) override;

private:
    BencToken NextInteger(std::string_view& text) noexcept;
    BencToken NextString(std::string_view& text) noexcept;

    std::string_view rest;
};

// Parses one list or dictionary into `root`, which is none after a failure. Keys may come in any order, but only
// once; integers saturate and may lack their "e"; bytes after the root are not looked at.
[[nodiscard]] bool BencParse(BencValue& root, IBencParser& parser);

}  // namespace wexo
