// A bencoded value in memory.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace wexo {

enum class BencType : std::int8_t {
    Empty = -3,
    RawInt64 = -2,
    None = 0,
    Int32 = 1,
    Int64 = 2,
    String = 3,
    List = 4,
    Dictionary = 5,
};

// Keys compare as unsigned bytes, and as if they ended at their first NUL.
struct BencKeyOrder {
    using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard library's name

    static const char* Text(const char* key) noexcept { return key; }
    static const char* Text(const std::string& key) noexcept { return key.c_str(); }
    bool operator()(const auto& left, const auto& right) const noexcept
    {
        return std::strcmp(Text(left), Text(right)) < 0;
    }
};

class BencValue;
using BencList = std::vector<BencValue>;
using BencDictionary = std::map<std::string, BencValue, BencKeyOrder>;

// Owns its whole subtree. Neither copying nor releasing recurses, so a tree may be as deep as memory allows.
// A value that was moved from is none.
class BencValue {
public:
    BencValue() noexcept = default;
    // An empty string or container, or the number for the integer types.
    explicit BencValue(BencType type, std::int64_t number = 0);
    explicit BencValue(std::string bytes);

    BencValue(const BencValue& other);
    BencValue(BencValue&& other) noexcept { Swap(other); }
    BencValue& operator=(BencValue other) noexcept;
    ~BencValue();

    [[nodiscard]] BencType Type() const noexcept { return type; }

    // The number of an Int32 or Int64; 0 for any other type.
    [[nodiscard]] std::int64_t AsInteger() const noexcept;
    // Null for any other type.
    [[nodiscard]] const std::int64_t* AsNumber() const noexcept { return std::get_if<std::int64_t>(&payload); }
    [[nodiscard]] const std::string* AsString() const noexcept { return Owned<std::string>(); }
    [[nodiscard]] const BencList* AsList() const noexcept { return Owned<BencList>(); }
    [[nodiscard]] BencList* AsList() noexcept { return Owned<BencList>(); }
    [[nodiscard]] const BencDictionary* AsDictionary() const noexcept { return Owned<BencDictionary>(); }
    [[nodiscard]] BencDictionary* AsDictionary() noexcept { return Owned<BencDictionary>(); }

private:
    template <class Content>
    [[nodiscard]] Content* Owned() const noexcept
    {
        const auto* owner = std::get_if<std::unique_ptr<Content>>(&payload);
        return owner ? owner->get() : nullptr;
    }

    void Swap(BencValue& other) noexcept;

    std::variant<std::monostate, std::int64_t, std::unique_ptr<std::string>, std::unique_ptr<BencList>,
                 std::unique_ptr<BencDictionary>>
        payload;
    BencType type = BencType::None;
};

// Releases the content and leaves the value none.
void BencReset(BencValue& value) noexcept;

// The entry of a dictionary; null when it is absent or the value is no dictionary. A null name is the empty key.
[[nodiscard]] const BencValue* BencFind(const BencValue& value, const char* name) noexcept;

// The low 32 bits of an integer entry; 0 when there is none.
[[nodiscard]] std::int32_t BencGetInt32(const BencValue& dictionary, const char* name) noexcept;

// The string entry "owner" up to its first NUL; empty when there is none.
[[nodiscard]] std::wstring BencGetOwner(const BencValue& dictionary);

inline constexpr char kStatusKey[] = "mfw_status";

// The integer entry kStatusKey; 0 when there is none.
[[nodiscard]] std::int64_t BencGetStatus(const BencValue& dictionary) noexcept;

}  // namespace wexo
