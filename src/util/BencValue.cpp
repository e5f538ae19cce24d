/*
 * Stores a bencoded value as a payload with a type beside it, and copies and releases whole trees
 * without recursion. Copying keeps a list of pairs still to be filled, while the destructor finds
 * its way by swapping values into each other's slots. The lookups at the end all go through
 * BencFind, so a missing entry or a value that is no dictionary gives null, zero or an empty text.
 */
#include "util/BencValue.h"

#include <iterator>
#include <utility>

#include "util/string/TextConversion.h"

namespace wexo {
namespace {

// Null unless the value is a container with something in it.
BencValue* LastChild(BencValue& value) noexcept
{
    if (BencList* list = value.AsList(); list && !list->empty())
        return &list->back();
    if (BencDictionary* dictionary = value.AsDictionary(); dictionary && !dictionary->empty())
        return &dictionary->rbegin()->second;
    return nullptr;
}

void DropLastChild(BencValue& container) noexcept
{
    if (BencList* list = container.AsList())
        list->pop_back();
    else if (BencDictionary* dictionary = container.AsDictionary())
        dictionary->erase(std::prev(dictionary->end()));
}

// The value without its children.
BencValue ShallowCopy(const BencValue& value)
{
    if (const std::string* bytes = value.AsString())
        return BencValue(*bytes);
    return BencValue(value.Type(), value.AsNumber() ? *value.AsNumber() : 0);
}

}  // namespace

BencValue::BencValue(BencType type, std::int64_t number) : type(type)
{
    switch (type) {
    // Keeps the low 32 bits, so 4294967301 becomes 5. They are widened again because the payload
    // has a single integer form, and only the type tells the kinds apart.
    case BencType::Int32: payload = std::int64_t{static_cast<std::int32_t>(number)}; break;
    case BencType::Int64:
    case BencType::RawInt64: payload = number; break;
    case BencType::String: payload = std::make_unique<std::string>(); break;
    case BencType::List: payload = std::make_unique<BencList>(); break;
    case BencType::Dictionary: payload = std::make_unique<BencDictionary>(); break;
    case BencType::None:
    case BencType::Empty: break;
    }
}

BencValue::BencValue(std::string bytes)
    : payload(std::make_unique<std::string>(std::move(bytes))), type(BencType::String)
{
}

// The delegated constructor has finished before the body runs, so when an allocation throws
// halfway, the destructor still releases what was copied.
BencValue::BencValue(const BencValue& other) : BencValue(ShallowCopy(other))
{
    std::vector<std::pair<const BencValue*, BencValue*>> unfilled{{&other, this}};
    while (!unfilled.empty()) {
        const auto [source, target] = unfilled.back();
        unfilled.pop_back();
        if (const BencList* list = source->AsList()) {
            target->AsList()->reserve(list->size());  // keeps the pointers to its elements good
            for (const BencValue& element : *list)
                unfilled.emplace_back(&element, &target->AsList()->emplace_back(ShallowCopy(element)));
        } else if (const BencDictionary* dictionary = source->AsDictionary()) {
            for (const auto& [key, entry] : *dictionary)
                unfilled.emplace_back(&entry, &target->AsDictionary()->emplace(key, ShallowCopy(entry)).first->second);
        }
    }
}

// The argument is complete before the swap, so a value can be assigned from its own child. The old
// tree goes with the parameter.
BencValue& BencValue::operator=(BencValue other) noexcept
{
    Swap(other);
    return *this;
}

// Anybody can hand us a tree of any depth, so it is taken apart without recursion and without allocating: on the way
// down into a container's last child, the slot that the child leaves remembers the way back up.
BencValue::~BencValue()
{
    if (!LastChild(*this))
        return;

    // Take a list A that holds a list B with one number. The first pass moves B into *this and A
    // into parent, and leaves none in B's old slot. The number is dropped, then A comes back and
    // the emptied B returns to its slot, to go as a childless value. A parent that is none means
    // that *this is the root again.
    BencValue parent;
    for (;;) {
        if (BencValue* child = LastChild(*this); !child) {
            BencValue* wayUp = LastChild(parent);
            if (!wayUp)
                return;
            Swap(parent);
            parent.Swap(*wayUp);  // which leaves the emptied container there, to be dropped next
        } else if (LastChild(*child)) {
            parent.Swap(*child);
            Swap(parent);
        } else {
            DropLastChild(*this);
        }
    }
}

std::int64_t BencValue::AsInteger() const noexcept
{
    return type == BencType::Int32 || type == BencType::Int64 ? *AsNumber() : 0;
}

void BencValue::Swap(BencValue& other) noexcept
{
    // Only the owning pointers change places, so the containers keep their addresses. The
    // destructor relies on that when it uses wayUp after its first Swap.
    payload.swap(other.payload);
    std::swap(type, other.type);
}

void BencReset(BencValue& value) noexcept
{
    value = BencValue();
}

const BencValue* BencFind(const BencValue& value, const char* name) noexcept
{
    const BencDictionary* dictionary = value.AsDictionary();
    if (!dictionary)
        return nullptr;
    const auto entry = dictionary->find(name ? name : "");
    return entry == dictionary->end() ? nullptr : &entry->second;
}

std::int32_t BencGetInt32(const BencValue& dictionary, const char* name) noexcept
{
    const BencValue* entry = BencFind(dictionary, name);
    return entry ? static_cast<std::int32_t>(entry->AsInteger()) : 0;
}

std::wstring BencGetOwner(const BencValue& dictionary)
{
    const BencValue* entry = BencFind(dictionary, "owner");
    const std::string* owner = entry ? entry->AsString() : nullptr;
    return owner ? MultiByteToWide(kDefaultCodePage, owner->data(), owner->size()).get() : L"";
}

std::int64_t BencGetStatus(const BencValue& dictionary) noexcept
{
    // Zero can also be a stored status, so a caller that must tell it from a missing entry asks
    // BencFind first.
    const BencValue* entry = BencFind(dictionary, kStatusKey);
    return entry ? entry->AsInteger() : 0;
}

}  // namespace wexo
