// Moves after which the opponent's claims are still enough to win: they lose and
// are not searched. Why: docs/solver.md, "Moves away from the claims".
#pragma once

#include "board_view.h"

namespace solver::detail {

// What the opponent's claims say about our moves.
template <class B>
struct MovesAway {
    B losing{};                  // moves (left cells, in our view) that lose
    bool freeMoveLoses = false;  // a free move (a move on no claim) loses too
};

// Among our moves `kept` (left cells in our view `ox`, `x` our empty cells), those
// after which the opponent (empty cells `y` and the cells it alone can fill
// `safeY`, in its view `oy`), claiming first with some choice of its race for
// claims, still gets enough to win: `need`, our largest count less its safe
// moves, free moves included (SureCounts::myMax - SureCounts::opSafe). `across`
// maps a cell of our view to the same cell in the opponent's. `opFirst`, when
// not -1, is what CountClaims found the opponent's race gives it claiming first
// over every choice (see CountingBounds::ClaimsLose): below what it needs, no
// choice is enough, and none is tried again.
template <class B>
MovesAway<B> MovesAwayFromClaims(B y, B safeY, const Orient<B>& oy, const int* across, int need, B kept,
                                 int opFirst = -1);

}  // namespace solver::detail
