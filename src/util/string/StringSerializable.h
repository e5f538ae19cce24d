#pragma once

#include <string>

#include "util/string/TextConversion.h"

namespace wexo {

// An object that renders as text; the formatter's %O directive prints one.
class StringSerializable {
public:
    virtual ~StringSerializable() = default;
    [[nodiscard]] virtual std::wstring ToString() const = 0;
    [[nodiscard]] virtual std::string ToUtf8String() const { return ToUtf8(ToString().c_str()); }
};

}  // namespace wexo
