// A second pair of counts for the fast search: how many moves a side is sure of,
// found by packing its board with areas it can claim, and how many the other side
// can ever make, bounded by the empty cells that packing leaves it.
//
// The player of a view plays along its lines; the other player across them. A cell
// whose neighbours across the lines are both filled is sheltered: only the player
// of the view can ever cover it. The board is packed line by line, greedily:
//  - pockets: 2 x 2 squares of empty cells with filled cells across the lines on
//    both sides (above and below). Whoever moves there first decides it: a move
//    along one of its lines shelters the other line (two moves for us, and the two
//    crossing dominoes of the other side gone); a crossing domino leaves us none.
//    No crossing domino touches two pockets, so of an even number of them we get
//    two moves from every other one, one per pocket on average.
//  - dominoes at risk: two neighbouring cells on a line that the other side can
//    spoil with one crossing domino. Of those no crossing domino can spoil together
//    with another packed one (lone), we get every other one; of those it may
//    (shared: a packed cell or a possible domino of ours lies across from one of its
//    cells), every third. One whose other cell is sheltered leaves that cell to
//    us alone if the other side spoils it: it counts apart.
//  - sheltered cells that pair with no neighbour on their line are idle: nobody
//    ever covers them.
//  - safe moves (two sheltered neighbours) with a free cell beside them on the
//    line: we may play the domino shifted onto that cell instead, taking it from
//    the other side; kept by how many cells across from it that move would
//    shelter. They decide who gets the last of an odd number of areas.
// Our sure moves are then our safe moves plus our share of the areas; the other
// side's moves are at most (empty cells - the cells of our sure moves - the cells
// it can never use) / 2, and at most its largest count less one per pocket.
// The side to move takes the area that tips the parity its way first.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "bitboard.h"

namespace solver::detail {

// What the packing of one view found.
struct PackedAreas {
    int pockets = 0;
    int shared = 0;        // dominoes at risk that a crossing domino may spoil with another
    int sharedHalf = 0;    // of those, the ones with a sheltered cell
    int lone = 0;          // dominoes at risk no crossing domino spoils with another
    int loneHalf = 0;      // of those, the ones with a sheltered cell
    int idle = 0;          // sheltered cells left out of every area
    int shift[3] = {};     // safe moves with a free cell beside them, by cells that cell would shelter
};

// Views of at most this many cells to a line are packed; wider ones skip the count.
inline constexpr int kPackingMaxCols = 60;

// The lines of one view as 64-bit masks of filled cells, cell c of a line at bit
// c + 1, with two filled lines beyond each edge and filled bits beyond both ends.
class FilledLines {
public:
    template <class B>
    FilledLines(B empty, const Orient<B>& o) : rows_(o.rows) {
        const std::uint64_t line = (std::uint64_t{1} << o.cols) - 1;
        lines_.fill(~std::uint64_t{0});
        for (int r = 0; r < o.rows; ++r) {
            const auto cells = static_cast<std::uint64_t>(Shr(empty, r * o.cols)) & line;
            lines_[r + kPad] = ~(cells << 1);
        }
    }
    int Rows() const { return rows_; }
    // Line r (from -2 to Rows() + 1); beyond the board every cell is filled.
    std::uint64_t operator[](int r) const { return lines_[r + kPad]; }

private:
    static constexpr int kPad = 2;
    int rows_;
    std::array<std::uint64_t, kWordCells + 2 * kPad> lines_;  // a line per row or column
};

namespace packing {

inline std::uint64_t Lowest(std::uint64_t m) { return m & (0 - m); }

// Pockets, line pair by line pair, leftmost first; their cells go into `used`.
inline int PackPockets(const FilledLines& f, std::uint64_t* used) {
    int pockets = 0;
    for (int r = 0; r + 1 < f.Rows(); ++r) {
        const std::uint64_t open = ~(f[r] | f[r + 1] | used[r] | used[r + 1]);
        const std::uint64_t walls = f[r - 1] & (f[r - 1] >> 1) & f[r + 2] & (f[r + 2] >> 1);
        for (std::uint64_t at = open & (open >> 1) & walls; at != 0;) {
            const std::uint64_t t = Lowest(at);
            at &= ~(t | (t << 1));
            used[r] |= t | (t << 1);
            used[r + 1] |= t | (t << 1);
            ++pockets;
        }
    }
    return pockets;
}

// The dominoes at risk and the idle cells of line r, read left to right over the
// cells no pocket took. A sheltered cell held alone waits for its right
// neighbour: sheltered too, the two are a safe move (counted elsewhere); open, a
// domino at risk with a sheltered cell; none, it is idle. An open cell held
// waits likewise: an open neighbour makes a domino at risk; a sheltered one is
// held with it, the domino becoming one with a sheltered cell unless the next
// cell is sheltered too, which makes that pair a safe move and leaves the open
// cell waiting for what follows.
inline void PackLine(const FilledLines& f, int r, std::uint64_t* used, PackedAreas& out) {
    enum class Held { kNothing, kSheltered, kOpen, kOpenSheltered, kOpenSafePair };
    const std::uint64_t below = f[r + 1];
    // Cells across from which a crossing domino could also spoil another area: one
    // packed on the line before, or a domino of ours on the line after.
    const std::uint64_t crowded = (r > 0 ? used[r - 1] : 0) | (~below & ~(below << 1)) | (~below & ~(below >> 1));
    const std::uint64_t sheltered = f[r - 1] & f[r + 1];
    auto atRisk = [&](std::uint64_t cells, bool half) {
        used[r] |= cells;
        const bool isShared = (cells & crowded) != 0;
        (isShared ? out.shared : out.lone) += 1;
        if (half) (isShared ? out.sharedHalf : out.loneHalf) += 1;
    };
    Held held = Held::kNothing;
    std::uint64_t first = 0;  // the open cell held
    std::uint64_t last = 0;   // the cell read before
    auto endRun = [&]() {
        if (held == Held::kSheltered) {
            ++out.idle;
            used[r] |= last;
        } else if (held == Held::kOpenSheltered) {
            atRisk(first | (first << 1), true);
        }
        held = Held::kNothing;
    };
    for (std::uint64_t cells = ~(f[r] | used[r]); cells != 0;) {
        const std::uint64_t t = Lowest(cells);
        cells ^= t;
        if (((t >> 1) & last) == 0) endRun();
        last = t;
        const bool isSheltered = (t & sheltered) != 0;
        switch (held) {
            case Held::kNothing:
                held = isSheltered ? Held::kSheltered : Held::kOpen;
                if (!isSheltered) first = t;
                break;
            case Held::kSheltered:
                if (!isSheltered) atRisk(t | (t >> 1), true);
                held = Held::kNothing;
                break;
            case Held::kOpen:
                if (isSheltered) {
                    held = Held::kOpenSheltered;
                } else {
                    atRisk(first | (first << 1), false);
                    held = Held::kNothing;
                }
                break;
            case Held::kOpenSheltered:
                if (isSheltered) {
                    held = Held::kOpenSafePair;
                } else {
                    atRisk(first | (first << 1), true);
                    held = Held::kOpen;
                    first = t;
                }
                break;
            case Held::kOpenSafePair:
                if (isSheltered) {
                    held = Held::kOpenSheltered;
                } else {
                    held = Held::kOpen;
                    first = t;
                }
                break;
        }
    }
    endRun();
}

// How many cells across from `cell` (one bit of line r) a domino of ours on it
// would shelter: the neighbour on each side when it is empty and the cell beyond
// it is filled.
inline int WouldShelter(const FilledLines& f, int r, std::uint64_t cell) {
    const bool up = (f[r - 1] & cell) == 0 && (f[r - 2] & cell) != 0;
    const bool down = (f[r + 1] & cell) == 0 && (f[r + 2] & cell) != 0;
    return (up ? 1 : 0) + (down ? 1 : 0);
}

// Safe moves of line r with a free cell beside them (left first), that cell
// taken into `used`; safe moves are picked leftmost first, as in the count.
inline void PackShifts(const FilledLines& f, int r, std::uint64_t* used, PackedAreas& out) {
    const std::uint64_t sheltered = f[r - 1] & f[r + 1];
    const std::uint64_t aroundUsed = (r > 0 ? used[r - 1] : 0) | (r + 1 < f.Rows() ? used[r + 1] : 0);
    std::uint64_t taken = f[r] | used[r];
    std::uint64_t safe = ~(taken | (taken >> 1)) & sheltered & (sheltered >> 1);
    while (safe != 0) {
        const std::uint64_t t = Lowest(safe);
        safe &= ~(t | (t << 1));
        taken |= t | (t << 1);
        const std::uint64_t left = t >> 1;
        const std::uint64_t right = t << 2;
        std::uint64_t spare = 0;
        if (((taken | aroundUsed) & left) == 0) spare = left;
        else if (((safe | taken | aroundUsed) & right) == 0) spare = right;
        if (spare == 0) continue;
        taken |= spare;
        used[r] |= spare;
        ++out.shift[WouldShelter(f, r, spare)];
    }
}

}  // namespace packing

inline PackedAreas PackAreas(const FilledLines& f) {
    std::array<std::uint64_t, kWordCells> used{};
    PackedAreas out;
    out.pockets = packing::PackPockets(f, used.data());
    for (int r = 0; r < f.Rows(); ++r) packing::PackLine(f, r, used.data(), out);
    for (int r = 0; r < f.Rows(); ++r) packing::PackShifts(f, r, used.data(), out);
    return out;
}

// The sure moves of the packed side and the most the other side can make, on the
// board alone (free moves come on top of each).
struct PackedBounds {
    int sure = 0;
    int otherMost = 0;
};

// `safe`: the packed side's safe moves; `otherLargest`: the other side's largest
// count; `empty`: the board's empty cells. With `toMove` the packed side first
// takes the area that tips a parity its way.
inline PackedBounds CountPacked(PackedAreas a, int safe, int otherLargest, int empty, bool toMove) {
    int idle = a.idle;
    if (toMove) {
        auto takeAtRisk = [&](int& all, int& half) {
            --all;
            ++safe;
            half = std::min(half, all);
        };
        if (a.pockets % 2 == 1) {
            --a.pockets;
            safe += 2;
            otherLargest -= 2;
        } else if (a.shared % 3 != 0) {
            takeAtRisk(a.shared, a.sharedHalf);
        } else if (a.lone % 2 != 0) {
            takeAtRisk(a.lone, a.loneHalf);
        } else if (a.shift[2] % 2 != 0) {
            --a.shift[2];
            idle += 3;
        } else if (a.shift[1] % 2 != 0) {
            --a.shift[1];
            idle += 2;
        } else if (a.shift[0] % 2 != 0) {
            --a.shift[0];
            idle += 1;
        } else if (a.shared > 0) {
            takeAtRisk(a.shared, a.sharedHalf);
        } else if (a.lone > 0) {
            takeAtRisk(a.lone, a.loneHalf);
        } else if (a.pockets > 0) {
            --a.pockets;
            safe += 2;
        }
    }
    // An odd pocket left is worth as much as two shared dominoes at risk.
    if (a.pockets % 2 == 1) {
        --a.pockets;
        a.shared += 2;
    }
    int sure = a.pockets + a.shared / 3 + a.lone / 2 + safe;
    // Whether the last of the areas at risk falls to us decides the shifts' worth.
    bool even = a.shared % 3 == 0 && a.lone % 2 == 0;
    if (a.shared % 3 != 0 && a.lone % 2 != 0) {
        ++sure;
        --idle;
        even = true;
    }
    if (even) {
        if (a.shift[2] % 2 == 1) --a.shift[2], ++a.shift[1];
        if (a.shift[1] % 2 == 1) --a.shift[1], ++a.shift[0];
    } else if (a.shift[2] % 2 == 1) {
        idle += 3;
        if (a.shift[1] % 2 == 1) --a.shift[1], ++a.shift[0];
    } else if (a.shift[1] % 2 == 1) {
        idle += 2;
    } else if (a.shift[0] % 2 == 1) {
        idle += 1;
    }
    // The sheltered cells of the dominoes at risk that the other side spoils stay
    // ours alone: as many as those dominoes beyond our share of the plain ones.
    idle += a.sharedHalf - (a.shared / 3 - (a.shared - a.sharedHalf) / 3);
    idle += a.loneHalf - (a.lone / 2 - (a.lone - a.loneHalf) / 2);
    idle += (a.shift[2] / 2) * 3 + (a.shift[1] / 2) * 2 + a.shift[0] / 2;
    const int byCells = (empty - 2 * sure - idle) / 2;
    return {sure, std::min(byCells, otherLargest - a.pockets)};
}

// What the packings of both views tell the side to move, which plays along the
// lines of `ox` on the empty cells `x` (the opponent along those of `oy`, on the
// same cells `y`); `mySafe`, `opSafe`, `myMax`, `opMax` are each side's safe moves
// and largest count on the board, `myFree`, `opFree` the free moves.
// +1 it wins, -1 it loses, 0 unknown (also for lines too long to pack).
template <class B>
int PackingVerdict(B x, B y, const Orient<B>& ox, const Orient<B>& oy, int mySafe, int opSafe, int myMax, int opMax,
                   int myFree, int opFree) {
    if (ox.cols > kPackingMaxCols || oy.cols > kPackingMaxCols) return 0;
    const int empty = Popcount(x);
    const PackedBounds mine = CountPacked(PackAreas(FilledLines(x, ox)), mySafe, opMax, empty, true);
    if (mine.sure + myFree > mine.otherMost + opFree) return 1;
    const PackedBounds theirs = CountPacked(PackAreas(FilledLines(y, oy)), opSafe, myMax, empty, false);
    if (theirs.sure + opFree >= theirs.otherMost + myFree) return -1;
    return 0;
}

}  // namespace solver::detail
