// Lines of cells as bit sets, and the greedy packing count over them.
//
// A line (a row or a column of the board) holds one bit per cell, bit k for
// the k-th cell from the line's start, set when the cell is empty. Lines up to
// 64 cells are one word; longer ones take W words, low word first, and every
// operation carries across the word boundaries.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace tileblock {

inline constexpr int kMaxWords = 4;  // 256 cells, enough for the 200-cell limit
inline constexpr std::uint64_t kEvenBits = 0x5555555555555555ULL;

template <int W>
struct Line {
    std::uint64_t w[W] = {};

    friend Line operator&(const Line& a, const Line& b) {
        Line r;
        for (int i = 0; i < W; ++i) r.w[i] = a.w[i] & b.w[i];
        return r;
    }
    void Set(int bit) {
        if constexpr (W == 1) {
            w[0] |= std::uint64_t{1} << bit;
        } else {
            w[bit >> 6] |= std::uint64_t{1} << (bit & 63);
        }
    }
    void Clear(int bit) {
        if constexpr (W == 1) {
            w[0] &= ~(std::uint64_t{1} << bit);
        } else {
            w[bit >> 6] &= ~(std::uint64_t{1} << (bit & 63));
        }
    }
    // False for a bit outside the line, so that callers may ask past its ends.
    bool Has(int bit) const { return bit >= 0 && bit < 64 * W && ((w[bit >> 6] >> (bit & 63)) & 1) != 0; }
    int Count() const {
        int n = 0;
        for (int i = 0; i < W; ++i) n += std::popcount(w[i]);
        return n;
    }
};

// Bit k set when bits k and k + 1 are both set: the left cells of free pairs.
template <int W>
Line<W> PairStarts(const Line<W>& x) {
    Line<W> r;
    for (int i = 0; i < W; ++i) {
        const std::uint64_t next = i + 1 < W ? x.w[i + 1] << 63 : 0;
        r.w[i] = x.w[i] & ((x.w[i] >> 1) | next);
    }
    return r;
}

// Sum of floor(length / 2) over the maximal runs of set bits: the number of
// dominoes a greedy pass from the line's start packs into its empty runs.
//
// A greedy pass places a domino at every even offset from a run's start that
// still has a set bit after it. Offsets are even where the bit's parity equals
// the parity of its run's start; the runs starting on even bits are found by
// adding their start bits, whose carries sweep exactly those runs to zero.
template <int W>
constexpr int GreedyPairsWide(const Line<W>& x) {
    int pairs = 0;
    std::uint64_t shiftCarry = 0;  // top bit of the previous word, for x << 1
    std::uint64_t addCarry = 0;    // carry of x + evenStarts from the previous word
    for (int i = 0; i < W; ++i) {
        const std::uint64_t word = x.w[i];
        const std::uint64_t starts = word & ~((word << 1) | shiftCarry);
        shiftCarry = word >> 63;
        const std::uint64_t evenStarts = starts & kEvenBits;
        const std::uint64_t partial = word + evenStarts;
        const std::uint64_t sum = partial + addCarry;
        addCarry = (partial < word || sum < partial) ? 1 : 0;
        const std::uint64_t evenRuns = word & ~sum;
        const std::uint64_t pairStarts = (evenRuns & kEvenBits) | (word & ~evenRuns & ~kEvenBits);
        const std::uint64_t next = i + 1 < W ? x.w[i + 1] << 63 : 0;
        pairs += std::popcount(pairStarts & ((word >> 1) | next));
    }
    return pairs;
}

// Greedy pairs of every line of up to 16 cells, looked up instead of computed:
// the boards people play mostly have lines this short.
inline constexpr int kTableBits = 16;
extern const std::array<std::uint8_t, std::size_t{1} << kTableBits> kShortLinePairs;

template <int W>
inline int GreedyPairs(const Line<W>& x) {
    bool shortLine = (x.w[0] >> kTableBits) == 0;
    for (int i = 1; i < W; ++i) shortLine = shortLine && x.w[i] == 0;
    return shortLine ? kShortLinePairs[x.w[0]] : GreedyPairsWide(x);
}

// Calls visit(bit) for every set bit in ascending order.
template <int W, typename Visit>
inline bool ForEachBit(const Line<W>& x, Visit&& visit) {
    for (int i = 0; i < W; ++i) {
        std::uint64_t word = x.w[i];
        while (word != 0) {
            const int bit = (i << 6) + std::countr_zero(word);
            word &= word - 1;
            if (!visit(bit)) return false;
        }
    }
    return true;
}

}  // namespace tileblock
