// The order in which the fast search tries its moves: by what a move changes in
// the counts of both sides, then by its place on the board.
#pragma once

#include "geometry.h"

namespace solver::detail {

using Side = tileblock::Side;

struct Move {
    int score;
    int anchor;  // -1: use a free move
};

// A move's score counts in these, above its place rank (Geometry::PlaceRank).
inline constexpr int kScoreUnit = 1 << 18;
// The score of moves on cells the opponent can never reach; a free move scores
// below them all.
inline constexpr int kLastScore = -100 * kScoreUnit;

// Scores every move of side S (left cells `anchors`; `myStarts`, `myEnds` the
// first and last cells of its runs; `mySafe`, `opSafe` each side's cells the
// other can never reach, in its own view) into `moves`, in the order of the
// cells; returns how many. See move_order.cpp for what a score counts.
template <class B, Side S>
int ScoreMoves(const Geometry<B>& g, B x, B y, B anchors, B myStarts, B myEnds, B mySafe, B opSafe, Move* moves);

// Moves the `k` highest scores to the front, highest first, the first of equal
// ones first; the others keep their order.
void BringBestToFront(Move* moves, int n, int k = 1);

// Highest score first; equal scores keep their order.
void SortByScore(Move* moves, int n);

}  // namespace solver::detail
