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

// Finds the pockets, the shapes of the safe runs (`safe`: the cells the other side
// can never reach) and the costly cells of both readings.
template <class B>
ClaimsBase<B> MakeClaimsBase(B x, B safe, const Orient<B>& o);

// Options: a safe run of one or three cells between two contested cells, kept so
// that no move of the other side hits two of them (see docs/solver.md, "Options").
// Returned as the lone cells and the first cells of the threes.
template <class B>
std::pair<B, B> FindOptions(const ClaimsBase<B>& base, const Orient<B>& o);

}  // namespace solver::detail
