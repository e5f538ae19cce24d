#pragma once

#include <random>
#include <string_view>
#include <vector>

namespace support {

// Calls `consume` with 100,000 damaged variants of the samples, the same ones in every run. Each lies in a block of
// exactly its size.
template <class Text, class Consume>
void ForEachMutation(const std::vector<Text>& samples, Consume consume)
{
    using Char = typename Text::value_type;
    std::mt19937 generator(1);
    const auto below = [&](std::size_t limit) { return static_cast<std::size_t>(generator() % limit); };

    for (int round = 0; round < 100'000; ++round) {
        Text text = samples[below(samples.size())];
        for (std::size_t edits = 1 + below(4); edits > 0 && !text.empty(); --edits) {
            const std::size_t at = below(text.size());
            const Text& donor = samples[below(samples.size())];
            switch (below(12)) {
            case 0: text.resize(at); break;
            case 1: text.erase(at, 1 + below(8)); break;
            case 2: text.insert(at, donor, below(donor.size()), 1 + below(16)); break;
            case 3: text.insert(at, 1 + below(24), text[at]); break;
            case 4: text[at] = static_cast<Char>(-1); break;
            case 5: text[at] = 0; break;
            case 6:
            case 7: text[at] = static_cast<Char>(generator()); break;
            default: text[at] = donor[below(donor.size())]; break;
            }
        }
        const std::vector<Char> block(text.begin(), text.end());
        consume(std::basic_string_view<Char>(block.data(), block.size()));
    }
}

}  // namespace support
