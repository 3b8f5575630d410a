// Moves left out because another move does at least as well. Why each rule is
// sound, and why the moves kept in place of one another never go round in a
// circle: docs/solver.md, "Dominated moves".
#pragma once

#include "board_view.h"

namespace solver::detail {

// The moves among `anchors` (left cells of our dominoes, `x` our empty cells) that
// another of our moves does at least as well as, so that only the other one is
// searched; `safe` holds our cells the opponent can never reach, `starts` and
// `ends` the first and last cells of the runs of our empty cells. With `freeMove`
// (we hold a free move), every safe domino is left out too.
template <class B>
B DominatedMoves(B x, B safe, B anchors, B starts, B ends, const Orient<B>& o, bool freeMove = false);

// Our moves (among `anchors`) that are at least as good as using a free move: the
// last two cells of a run whose cell before is safe or not there, and the mirror
// image. Our dominoes that cover a cell of such a move all share its inner cell.
template <class B>
inline B AsGoodAsFreeMove(B safe, B anchors, B starts, B ends) {
    return anchors & ((Shr(ends, 1) & (starts | Shl(safe, 1))) | (starts & (Shr(ends, 1) | Shr(safe, 2))));
}

// Our moves (among `anchors`, `x` being our empty cells) whose empty neighbours
// across the lines all lie in one move of ours among `stand` (see AsGoodAsFreeMove,
// on the whole board: filling the first move changes no cell that its test reads),
// left out for that move. A move leans on one below it, straight under it or
// shifted by one cell either way, or on one above it. Two moves may lean on each
// other, and a move may lean on one that leans on a third: one leaning on a move
// above is always left out, one leaning on a move below only when that move leans
// on none, so that each move left out has one on an earlier line or one kept.
template <class B>
B LeaningMoves(B x, B anchors, B stand, const Orient<B>& o);

}  // namespace solver::detail
