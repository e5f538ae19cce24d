/*
 * Checks the bencode parser, writer and building functions, mostly by sending text through Parse
 * and then Write and comparing the result with the canonical form. A refused document becomes a
 * value of type None, which writes as an empty string, so an expected "" means refusal. The last
 * two tests cover extreme nesting and randomly damaged input.
 */
#include <gmock/gmock.h>

#include "support/Mutator.h"
#include "support/Platform.h"
#include "util/BencParser.h"
#include "util/BencWriter.h"

namespace wexo {
namespace {

using namespace std::literals;

BencValue Parse(std::string_view text)
{
    // Starts with a value, so that a failed parse has to clear it: the check below demands type
    // None exactly when BencParse returns false.
    BencValue root("earlier content"s);
    BencParser parser(text.data(), text.data() + text.size());
    const bool parsed = BencParse(root, parser);
    EXPECT_EQ(parsed, root.Type() != BencType::None);
    return root;
}

std::string Write(const BencValue& value)
{
    OutputBuffer out;
    BencWrite(out, value);
    return {static_cast<const char*>(out.Data()), out.Size()};
}

TEST(Bencode, ReadsTolerantlyAndWritesCanonically)
{
    // Keys come out sorted by unsigned byte, with \xE9 behind "b", and whatever follows the root
    // is ignored. Numbers out of range stop at the 64-bit limits, and missing digits count as 0.
    // An integer ended by ":" takes up a field of 14 bytes after the "i" if that many are left:
    // "7:ABCDEFGHIJKL" is 7 with twelve bytes of filler.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"de", "de"},
        {"d1:bi1e1:\xE9le1:ad0:0:eeXYZ", "d1:ad0:0:e1:bi1e1:\xE9lee"},
        {"l03:a\0ce"sv, "l3:a\0ce"sv},
        {"li007ei-0eiei-ee", "li7ei0ei0ei0ee"},
        {"li99999999999999999999ei-99999999999999999999ee", "li9223372036854775807ei-9223372036854775808ee"},
        {"li1li2eee", "li1eli2eee"},
        {"li5:e", "li5ee"},
        {"li5:8:abcdefghe", "li5e8:abcdefghe"},  // 13 bytes follow the "i": one too few for the field
        {"li5:9:abcdefghie", ""},                // 14: the field swallows the list's end
        {"d1:ai7:ABCDEFGHIJKL1:bi2ee", "d1:ai7e1:bi2ee"},
        {"li1234567890123:e", "li1234567890123ee"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(Write(Parse(input)), expected) << input;
}

TEST(Bencode, RefusesWhatIsMalformed)
{
    // A root must be a list or a dictionary, and a repeated key is refused, as are two keys that
    // differ only behind a NUL. The two huge lengths are 2^32 + 1 and 2^64 + 1: cut to 32 or 64
    // bits they would be 1, and "a" would pass as the string.
    for (const std::string_view input :
         {""sv, "i5e"sv, "4:abcd"sv, "e"sv, "l3:abc"sv, "l6:abcde"sv, "l3abce"sv, "l3"sv, "li12"sv, "lxe"sv, "li1exe"sv,
          "d1:ax"sv, "d1:ae"sv, "di1ei2ee"sv, "d1:ai1e1:ai2ee"sv, "d3:a\0bi1e3:a\0ci2ee"sv, "l4294967297:ae"sv,
          "l18446744073709551617:ae"sv})
        EXPECT_EQ(Parse(input).Type(), BencType::None) << input;
}

TEST(Bencode, Builds)
{
    BencValue message;
    BencMakeDictionary(message);
    BencSetPath(message, L"\u00E9");
    const BencValue* first = BencSetInt(message, "action", -1);
    EXPECT_EQ(first, BencSetInt(message, "action", 2)) << "the first value stays";
    BencValue list(BencType::List);
    BencAppendString(list, nullptr);
    // This None value and the Empty one after it write nothing, so the list comes out as
    // "l0:i5ee", with the null string as "0:".
    list.AsList()->emplace_back();
    list.AsList()->emplace_back(BencType::Empty);
    list.AsList()->emplace_back(BencType::RawInt64, 5);
    BencSet(message, nullptr, std::move(list));
    EXPECT_EQ(list.Type(), BencType::None);

    // Resetting the message must not reach the copy. In both, the null key was stored as the empty
    // key, which sorts first.
    const BencValue copy = message;
    BencReset(message);
    EXPECT_EQ(Write(message), "");
    EXPECT_EQ(Write(copy),
              "d0:l0:i5ee6:actioni-1e4:path2:\xC3\xA9"
              "e");
    EXPECT_NE(BencFind(copy, nullptr), nullptr);
    EXPECT_EQ(BencFind(*BencFind(copy, ""), ""), nullptr);
}

TEST(Bencode, DepthNeedsNoStack)
{
    support::RunOnSmallStack([] {
        // One stack frame per level could not hold a million levels. The unclosed list makes the
        // parser give up at full depth, where the partial tree has to be released without
        // recursion too.
        constexpr std::size_t kDepth = 1'000'000;
        const std::string open(kDepth, 'l');
        EXPECT_EQ(Parse(open).Type(), BencType::None);
        EXPECT_EQ(Parse(open + std::string(kDepth, 'e')).Type(), BencType::List);

        // Alternates dictionaries and lists, 100,000 levels in all, with siblings before and
        // behind the nested value. Copying and destroying the tree must get by on the small stack
        // as well.
        std::string mixed;
        for (int i = 0; i < 50'000; ++i)
            mixed += "d1:ali1ee1:bl";
        for (int i = 0; i < 50'000; ++i)
            mixed += "li2eee1:c0:e";
        const BencValue tree = Parse(mixed);
        EXPECT_EQ(BencValue(tree).Type(), BencType::Dictionary);
    });
}

TEST(DamagedInput, Bencode)
{
    const std::vector<std::string> samples = {"d4:typei2e4:modei1e5:owner5:user1e", "ld1:ali-12ei3ee1:bdee3:abce",
                                              "d1:ai7:ABCDEFGHIJKL1:bi99999999999999999999ee"};
    int accepted = 0;
    support::ForEachMutation(samples, [&](std::string_view text) {
        const std::string written = Write(Parse(text));
        accepted += !written.empty();
        // What was written must be canonical already, so another round may not change it. Refused
        // input passes as well, since "" is refused again.
        ASSERT_EQ(Write(Parse(written)), written);
    });
    EXPECT_GT(accepted, 1000) << "the mutations must reach beyond the first token";
}

}  // namespace
}  // namespace wexo
