/*
 * Fills at compile time the table that GreedyPairs indexes with a short line's bits, running
 * GreedyPairsWide once per 16-bit pattern.
 */
#include "packing.h"

namespace tileblock {
namespace {

constexpr auto MakeShortLinePairs() {
    std::array<std::uint8_t, std::size_t{1} << kTableBits> pairs{};
    for (std::size_t x = 0; x < pairs.size(); ++x) {
        // Sixteen cells hold at most 8 pairs, so a byte is enough.
        pairs[x] = static_cast<std::uint8_t>(GreedyPairsWide(Line<1>{{x}}));
    }
    return pairs;
}

}  // namespace

constexpr std::array<std::uint8_t, std::size_t{1} << kTableBits> kShortLinePairs = MakeShortLinePairs();

}  // namespace tileblock
