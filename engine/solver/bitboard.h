// Bit-board helpers for the solver's fast search.
//
// A board of at most 128 cells is kept in one machine word (64 or 128 bits),
// bit r * cols + c standing for row r, column c. The search keeps every board
// twice: once as it is, where the horizontal player's dominoes lie along the
// rows, and once transposed, where the vertical player's do. Each player can
// then be treated as "the one who plays along rows" of its own view.
#pragma once

#include <bit>
#include <cstdint>

namespace solver::detail {

__extension__ typedef unsigned __int128 U128;

template <class B>
inline constexpr int kBits = static_cast<int>(sizeof(B) * 8);

inline int Popcount(std::uint64_t x) { return std::popcount(x); }
inline int Popcount(U128 x) {
    return std::popcount(static_cast<std::uint64_t>(x)) + std::popcount(static_cast<std::uint64_t>(x >> 64));
}

inline int LowestBit(std::uint64_t x) { return std::countr_zero(x); }
inline int LowestBit(U128 x) {
    const auto low = static_cast<std::uint64_t>(x);
    return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(x >> 64));
}

// Shifts that give 0 for a count of the full width instead of undefined behaviour
// (a 1 x 64 board shifts by 64 to reach the next row).
template <class B>
inline B Shl(B x, int n) {
    return n < kBits<B> ? static_cast<B>(x << n) : B{0};
}
template <class B>
inline B Shr(B x, int n) {
    return n < kBits<B> ? static_cast<B>(x >> n) : B{0};
}
template <class B>
inline B Bit(int i) {
    return static_cast<B>(B{1} << i);
}
template <class B>
inline bool Has(B x, int i) {
    return ((x >> i) & 1) != 0;
}

// One view of the board: `rows` lines of `cols` cells; the player of this view
// places its dominoes on two neighbouring cells of one line.
template <class B>
struct Orient {
    int rows = 0;
    int cols = 0;
    B all{};
    B notFirst{};  // every cell except column 0
    B notLast{};   // every cell except the last column
    B evenCol{};
    B oddCol{};
    B evenRows{};
    B oddRows{};

    static Orient Make(int rows, int cols) {
        Orient o;
        o.rows = rows;
        o.cols = cols;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const B bit = Bit<B>(r * cols + c);
                o.all |= bit;
                if (c != 0) o.notFirst |= bit;
                if (c != cols - 1) o.notLast |= bit;
                if (c % 2 == 0) o.evenCol |= bit;
                else o.oddCol |= bit;
                if (r % 2 == 0) o.evenRows |= bit;
                else o.oddRows |= bit;
            }
        }
        return o;
    }
};

// Left cells of the dominoes that fit in `e` along the lines of `o`.
template <class B>
inline B Anchors(B e, const Orient<B>& o) {
    return e & Shr(e, 1) & o.notLast;
}

// Cells of `e` whose neighbours across the lines (above and below in this view)
// are both filled: the other player, who plays across the lines, can never cover them.
template <class B>
inline B SafeCells(B e, const Orient<B>& o) {
    return e & ~Shl(e, o.cols) & ~Shr(e, o.cols);
}

// The largest number of disjoint dominoes along the lines of `o` inside `x`:
// the sum over maximal runs of floor(length / 2).
//
// Counted without a loop: a run of odd length holds one more cell on the parity
// of its first column than on the other, a run of even length the same number.
// So (cells on even columns) - (cells on odd columns) over the runs that start on
// an even column is the number of odd runs among them, and over all cells it is
// that number minus the odd runs that start on an odd column. The cells of the
// runs starting on an even column come from a carry: adding a run's first bit to
// the run clears it. Even and odd rows are added apart so that a carry leaving the
// end of a row lands on a cell that is not in the summand.
template <class B>
inline int Pairs(B x, const Orient<B>& o) {
    if (x == 0) return 0;
    const B starts = x & ~(Shl(x, 1) & o.notFirst);
    const B evenStarts = starts & o.evenCol;
    const B xe = x & o.evenRows;
    const B xo = x & o.oddRows;
    const B evenRuns = ((static_cast<B>(xe + (evenStarts & o.evenRows)) ^ xe) & xe) |
                       ((static_cast<B>(xo + (evenStarts & o.oddRows)) ^ xo) & xo);
    const int balanceAll = Popcount(x & o.evenCol) - Popcount(x & o.oddCol);
    const int balanceEven = Popcount(evenRuns & o.evenCol) - Popcount(evenRuns & o.oddCol);
    const int oddRuns = 2 * balanceEven - balanceAll;
    return (Popcount(x) - oddRuns) / 2;
}

// The cells of the maximal runs of `e` (along the lines of `o`) that lie wholly
// inside `inside`.
template <class B>
inline B WholeRunsInside(B e, B inside, const Orient<B>& o) {
    if ((e & inside) == 0) return 0;
    B reached = e & ~inside;
    if (reached == 0) return e;
    // Spread the cells outside `inside` along their runs, both ways (occluded fill).
    B pass = e & o.notFirst;
    for (int s = 1; s < o.cols; s <<= 1) {
        reached |= pass & Shl(reached, s);
        pass &= Shl(pass, s);
    }
    pass = e & o.notLast;
    for (int s = 1; s < o.cols; s <<= 1) {
        reached |= pass & Shr(reached, s);
        pass &= Shr(pass, s);
    }
    return e & ~reached;
}

}  // namespace solver::detail
