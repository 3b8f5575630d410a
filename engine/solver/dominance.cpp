#include "dominance.h"

#include <cstdint>

namespace solver::detail {

// Leaning moves: see docs/solver.md, "Dominated moves", rules (c) and (d) together.
template <class B>
B LeaningMoves(B x, B anchors, B stand, const Orient<B>& o) {
    const int c = o.cols;
    const B above = Shl(x, c);  // bit a: the cell above a is empty
    const B below = Shr(x, c);
    const B closedAbove = anchors & ~above & ~Shr(above, 1);
    const B closedBelow = anchors & ~below & ~Shr(below, 1);
    const B downStraight = closedAbove & below & Shr(below, 1) & Shr(stand, c);
    const B downRight = closedAbove & ~below & Shr(below, 1) & Shr(stand, c + 1);
    const B downLeft = closedAbove & below & ~Shr(below, 1) & Shr(stand, c - 1);
    const B up = closedBelow & ((above & Shr(above, 1) & Shl(stand, c)) | (~above & Shr(above, 1) & Shl(stand, c - 1)) |
                                (above & ~Shr(above, 1) & Shl(stand, c + 1)));
    if ((downStraight | downRight | downLeft) == 0) return up;
    const B leaning = up | downStraight | downRight | downLeft;
    return up | (downStraight & ~Shr(leaning, c)) | (downRight & ~Shr(leaning, c + 1)) |
           (downLeft & ~Shr(leaning, c - 1));
}

// Along the runs (rules (a) and (b)), then leaning moves, then safe dominoes
// against a free move or a move as good as one: see docs/solver.md, "Dominated moves".
template <class B>
B DominatedMoves(B x, B safe, B anchors, B starts, B ends, const Orient<B>& o, bool freeMove) {
    const B beforeEnd = anchors & Shr(anchors, 1) & Shr(ends, 2) & safe;
    const B afterStart = anchors & Shl(anchors, 1) & Shl(starts, 1) & Shr(safe, 1) & ~Shl(beforeEnd, 1);
    const B standAll = AsGoodAsFreeMove(safe, anchors, starts, ends);
    B dominated = beforeEnd | afterStart;
    if (standAll != 0) dominated |= LeaningMoves(x, anchors, standAll, o);
    const B safeDominoes = anchors & safe & Shr(safe, 1) & ~dominated;
    if (safeDominoes == 0) return dominated;
    // The move kept in their place is one the first rules keep, so that no chain of
    // moves left out for one another comes back to where it started.
    const B stand = standAll & ~dominated;
    if (stand == 0) return freeMove ? dominated | safeDominoes : dominated;
    return dominated | (safeDominoes & ~(stand & (0 - stand)));
}

template std::uint64_t DominatedMoves(std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t,
                                      const Orient<std::uint64_t>&, bool);
template U128 DominatedMoves(U128, U128, U128, U128, U128, const Orient<U128>&, bool);
template std::uint64_t LeaningMoves(std::uint64_t, std::uint64_t, std::uint64_t, const Orient<std::uint64_t>&);
template U128 LeaningMoves(U128, U128, U128, const Orient<U128>&);

}  // namespace solver::detail
