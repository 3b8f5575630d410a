#include "packing_bound.h"

#include <algorithm>
#include <cstdint>

#include "out_of_reach.h"

namespace solver::detail {

PackedBounds CountPacked(PackedAreas a, int safe, int otherLargest, int empty, bool toMove) {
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

template <class B>
int PackingVerdict(B x, B y, const Orient<B>& ox, const Orient<B>& oy, int mySafe, int opSafe, int myMax, int opMax,
                   int myFree, int opFree) {
    if (ox.cols > kPackingMaxCols || oy.cols > kPackingMaxCols) return 0;
    const int empty = Popcount(x);
    if (!PackingOutOfReach(opMax + opFree - mySafe - myFree, empty)) {
        const PackedBounds mine = CountPacked(PackAreas(x, ox), mySafe, opMax, empty, true);
        if (mine.sure + myFree > mine.otherMost + opFree) return 1;
    }
    if (!PackingOutOfReach(myMax + myFree - opSafe - opFree, empty)) {
        const PackedBounds theirs = CountPacked(PackAreas(y, oy), opSafe, myMax, empty, false);
        if (theirs.sure + opFree >= theirs.otherMost + myFree) return -1;
    }
    return 0;
}

template int PackingVerdict(std::uint64_t, std::uint64_t, const Orient<std::uint64_t>&, const Orient<std::uint64_t>&,
                            int, int, int, int, int, int);
template int PackingVerdict(U128, U128, const Orient<U128>&, const Orient<U128>&, int, int, int, int, int, int);

}  // namespace solver::detail
