// Packing one view of the board with the areas its player can claim: pockets,
// dominoes at risk, idle sheltered cells and shifted safe moves. Why each area is
// worth what packing_bound.cpp counts for it: docs/solver.md, "Area packing".
#pragma once

#include "board_view.h"

namespace solver::detail {

// What the packing of one view found.
struct PackedAreas {
    int pockets = 0;
    int shared = 0;      // dominoes at risk that a crossing domino may spoil with another
    int sharedHalf = 0;  // of those, the ones with a sheltered cell
    int lone = 0;        // dominoes at risk no crossing domino spoils with another
    int loneHalf = 0;    // of those, the ones with a sheltered cell
    int idle = 0;        // sheltered cells left out of every area
    int shift[3] = {};   // safe moves with a free cell beside them, by cells that cell would shelter
};

// Views of at most this many cells to a line are packed; wider ones skip the count.
inline constexpr int kPackingMaxCols = 60;

// Packs the view `o` (at most kPackingMaxCols cells to a line) of the empty cells
// `empty` line by line, greedily.
template <class B>
PackedAreas PackAreas(B empty, const Orient<B>& o);

}  // namespace solver::detail
