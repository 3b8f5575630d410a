// The shapes the two races for claims share (see claims_race.h): pockets, the
// safe runs, the cells whose filling costs the other side a domino, and options.
#pragma once

#include <utility>

#include "board_view.h"

namespace solver::detail {

// What the two races for claims of CountClaims share: pockets, the shapes of the
// safe runs, and the cells whose filling costs the other side a domino. The
// fields from `contested` on are always set by MakeClaimsBase and start
// unset: zeroing the whole of it at every count took a third of its time (a
// string store's start-up).
template <class B>
struct ClaimsBase {
    int p = 0;        // disjoint pockets
    int tall = 0;     // disjoint tall pockets
    B pocketSides{};  // cells on the line beside the pairs of the pockets counted
    B tallSides{};    // cells on the line beside the pairs a tall pocket makes safe
    B pocketCells{};  // the cells of the pockets counted
    B tallCells{};    // and of the tall pockets
    B contested;      // cells the other side can reach, pockets counted left out
    B leftOver;       // spare cells of the safe runs of odd length
    B lone;           // safe runs of one cell
    B three;          // first cells of the safe runs of exactly three cells
    B beside;         // cells next to an end of a safe run of two or four cells, or
                      // after the last cell of a longer even one (where shifts lie)
    B costly[2];      // CostlyCells read from the start and from the end
    int readings;     // 1 where both readings give the same cells, 2 otherwise
    // Cells a whose cell two lines below (above), or the one after it, is empty:
    // the pockets and the half pockets closed there look for none.
    B openTwoBelow;
    B openTwoAbove;
    // For each reading, the cells a whose pair a, a + 1 holds two costly cells,
    // and those whose pair holds one: the pair of a domino, a half pocket or a
    // follow-up is counted by its left cell.
    B costlyTwo[2];
    B costlyOne[2];
};

// MakeClaimsBase and FindOptions are worked out inline in the races that use
// them: as calls, their results passed through memory, they took 0.3 % more of
// the instructions of count_work.py.

// CostlyCells from the shifted words the claims' shapes need as well: `before`,
// the cells whose neighbour before them across the lines (in reading order) is
// empty, and `twoOn`, those whose cell two lines on is.
template <bool kFromEnd, class B>
[[gnu::always_inline]] inline B CostlyCellsFrom(B x, B before, B twoOn, const Orient<B>& o) {
    const int c = o.cols;
    B odd = 0;
    for (B at = x & ~before; at != 0;) {
        at = x & (kFromEnd ? Shr(at, c) : Shl(at, c));
        odd |= at;
        at = x & (kFromEnd ? Shr(at, c) : Shl(at, c));
    }
    // The cell after it (in reading order) is at an odd distance and ends the run.
    const B nextOdd = kFromEnd ? Shl(odd, c) : Shr(odd, c);
    return odd | (x & ~odd & nextOdd & ~twoOn);
}

// Finds the pockets, the shapes of the safe runs (`safe`: the cells the other side
// can never reach) and the costly cells of both readings.
template <class B>
[[gnu::always_inline]] inline ClaimsBase<B> MakeClaimsBase(B x, B safe, const Orient<B>& o) {
    const int c = o.cols;
    ClaimsBase<B> base;
    const B dominoes = x & Shr(x, 1) & o.notLast;
    const B squares = dominoes & Shr(dominoes, c);
    const B openAbove = Shl(x, c);
    const B openBelow2 = Shr(x, 2 * c);
    const B openAbove2 = Shl(x, 2 * c);
    base.openTwoBelow = openBelow2 | Shr(openBelow2, 1);
    base.openTwoAbove = openAbove2 | Shl(x, 2 * c - 1);
    const B pockets = squares & ~(openAbove | Shr(openAbove, 1) | base.openTwoBelow);
    const B openBelow3 = Shr(x, 3 * c);
    const B talls = squares & Shr(dominoes, 2 * c) & ~(openAbove | Shr(openAbove, 1) | openBelow3 | Shr(openBelow3, 1));
    // Pockets (and tall pockets) overlap only side by side in the same lines: of a
    // run of L of them every other one is taken, ceil(L / 2) disjoint ones. Only
    // their cells leave the race: the other side spoils a pocket from inside, so
    // the last column of an even run stays contested like any other cell. A tall
    // pocket's columns hold three cells and a pocket's two, so they never overlap.
    base.contested = x & ~safe;
    if (pockets != 0) {
        const B chosen = RunLeftCellsOfSparse(pockets, o);
        base.p = Popcount(chosen);
        const B pocketCells = chosen | Shl(chosen, 1) | Shl(chosen, c) | Shl(chosen, c + 1);
        base.contested &= ~pocketCells;
        base.pocketCells = pocketCells;
        base.pocketSides = ((Shl(pocketCells, 1) & o.notFirst) | (Shr(pocketCells, 1) & o.notLast)) & ~pocketCells;
    }
    if (talls != 0) {
        const B chosen = RunLeftCellsOfSparse(talls, o);
        base.tall = Popcount(chosen);
        const B column = chosen | Shl(chosen, c) | Shl(chosen, 2 * c);
        base.contested &= ~(column | Shl(column, 1));
        base.tallCells = column | Shl(column, 1);
        const B made = chosen | Shl(chosen, 2 * c);  // left cells of the pairs made safe
        base.tallSides = (Shl(made, 2) & o.notFirst) | (Shr(made, 1) & o.notLast);
    }
    const B safeStarts = RunStarts(safe, o);
    const B safeEnds = RunEnds(safe, o);
    // The last cell of a run is a spare one exactly when the run's length is odd,
    // at an even distance from its start.
    base.leftOver = safeEnds & RunLeftCells(safe, o);
    base.lone = safeStarts & safeEnds;
    // First cells of even runs are found for lengths two and four only.
    const B lastEven = safeEnds & ~base.leftOver;
    const B firstEven = safeStarts & o.notLast & (Shr(lastEven, 1) | (Shr(lastEven, 3) & Shr(safe, 1) & Shr(safe, 2)));
    base.beside = (Shl(lastEven, 1) & o.notFirst) | (Shr(firstEven, 1) & o.notLast);
    base.three = safeStarts & Shr(safe & o.notFirst, 1) & Shr(safe & o.notFirst & Shl(o.notFirst, 1), 2) &
                 ~Shr(safe & o.notFirst & Shl(o.notFirst, 1) & Shl(o.notFirst, 2), 3);
    // Cells whose filling takes a domino from the other side's count (see
    // CostlyCells); claimed cells are never neighbours across the lines (see
    // ClaimsRace), so over all of them these losses add up. The other side's runs
    // may be read from either end: the two sets differ only on runs of even
    // length, where they fall on different cells, so both are tried, each a valid
    // count on its own.
    base.costly[0] = CostlyCellsFrom<false>(x, openAbove, openBelow2, o);
    base.costly[1] = CostlyCellsFrom<true>(x, Shr(x, c), openAbove2, o);
    for (int d = 0; d < 2; ++d) {
        const B costly = base.costly[d];
        base.costlyTwo[d] = costly & Shr(costly, 1);
        base.costlyOne[d] = costly ^ Shr(costly, 1);
    }
    // Everything a race counts for a reading follows from its costly cells: the
    // second, when it has the same cells, counts the same again.
    base.readings = base.costly[0] == base.costly[1] ? 1 : 2;
    return base;
}

// Options: a safe run of one or three cells between two contested cells, kept so
// that no move of the other side hits two of them (see docs/solver.md, "Options").
// Returned as the lone cells and the first cells of the threes.
// Options never share a hit with one another or with a claim: see docs/solver.md, "Options".
template <class B>
[[gnu::always_inline]] inline std::pair<B, B> FindOptions(const ClaimsBase<B>& base, const Orient<B>& o) {
    const int c = o.cols;
    const B contested = base.contested;
    const B openLeft = Shl(contested, 1) & o.notFirst;  // the cell before is contested
    const B openAfter1 = Shr(contested, 1) & o.notLast;
    const B openAfter3 = Shr(contested & o.notFirst & Shl(o.notFirst, 1) & Shl(o.notFirst, 2), 3);
    B options1 = base.lone & openLeft & openAfter1;
    B options3 = base.three & openLeft & openAfter3;
    if ((options1 | options3) == 0) return {options1, options3};
    const B lastEnds = Shl(options1, 1) | Shl(options3, 3);
    options1 &= ~Shl(lastEnds, 1);
    options3 &= ~Shl(lastEnds, 1);
    const B even1 = options1 & o.evenRows;
    const B even3 = options3 & o.evenRows;
    const B evenEnds = Shr(even1, 1) | Shl(even1, 1) | Shr(even3, 1) | Shl(even3, 3);
    const B hit = Shl(evenEnds, c) | Shr(evenEnds, c);
    options1 &= ~(o.oddRows & (Shl(hit, 1) | Shr(hit, 1)));
    options3 &= ~(o.oddRows & (Shl(hit, 1) | Shr(hit, 3)));
    return {options1, options3};
}

}  // namespace solver::detail
