// A second pair of counts for the fast search: how many moves a side is sure of,
// found by packing its board with areas it can claim (see area_packing.h), and how
// many the other side can ever make, bounded by the empty cells that packing
// leaves it. Why these bounds hold: docs/solver.md, "Area packing".
#pragma once

#include "area_packing.h"

namespace solver::detail {

// The sure moves of the packed side and the most the other side can make, on the
// board alone (free moves come on top of each).
struct PackedBounds {
    int sure = 0;
    int otherMost = 0;
};

// `safe`: the packed side's safe moves; `otherLargest`: the other side's largest
// count; `empty`: the board's empty cells. With `toMove` the packed side first
// takes the area that tips a parity its way.
PackedBounds CountPacked(PackedAreas a, int safe, int otherLargest, int empty, bool toMove);

// What the packings of both views tell the side to move, which plays along the
// lines of `ox` on the empty cells `x` (the opponent along those of `oy`, on the
// same cells `y`); `mySafe`, `opSafe`, `myMax`, `opMax` are each side's safe moves
// and largest count on the board, `myFree`, `opFree` the free moves.
// +1 it wins, -1 it loses, 0 unknown (also for lines too long to pack).
template <class B>
int PackingVerdict(B x, B y, const Orient<B>& ox, const Orient<B>& oy, int mySafe, int opSafe, int myMax, int opMax,
                   int myFree, int opFree);

}  // namespace solver::detail
