// The race for claims: moves that the player of a view can count on beyond its
// safe ones, against the other player, who plays across the lines and spends a
// move to spoil a claim. Why each kind of claim is worth what it counts, and why
// taking them in turn gives these totals: docs/solver.md, "The claims race".
#pragma once

#include "board_view.h"

namespace solver::detail {

// Kinds of claims: pockets (worth 4), tall pockets (5), half pockets (2 to 4),
// contested dominoes (1 to 3) and shifts (1), with options (1 or 2, whoever
// starts) on top, and one more at most for a claim with a follow-up taken first.
struct Claims {
    int first = 0;   // worth when we claim first
    int second = 0;  // worth when the other side spoils first
};

// Cells of `x` whose filling by itself takes a domino from the largest count of
// the player who plays across the lines of `o`, in a way that adds up over cells
// no two of which are neighbours across the lines; `fromEnd` reads every run from
// its last cell instead. See docs/solver.md, "Costly cells".
template <class B>
B CostlyCells(B x, const Orient<B>& o, bool fromEnd);

// What the player of `o`, whose cells the other side can never reach are `safe`,
// wins in the race for claims on the empty cells `x`. Every way of counting tried
// gives a valid total, so the count stops as soon as one reaches `enoughFirst`
// (for `first`) or `enoughSecond` (for `second`), the other then perhaps short of
// its best. See docs/solver.md, "Options go second". Each thread keeps the last
// races it counted, and counts none of them twice.
template <class B>
Claims CountClaims(B x, B safe, const Orient<B>& o, int enoughFirst = 1 << 20, int enoughSecond = 1 << 20);

// The claims of the player of `o` as one move of the other side leaves them (see
// docs/solver.md, "Moves away from the claims"): no move of the other side
// covers cells of two claims, and what the player, claiming first, still gets
// after it depends only on the worth of the claim it covers.
// Left unset until ClaimsChoicesAfterMove fills them in: an array of them zeroed
// at every position searched cost more than the moves away themselves.
template <class B>
struct ClaimsAfterMove {
    B cells[6];     // [w]: cells of the claims worth w; [0]: options, their ends included
    int after[6];   // what the player still gets after a move on cells[w]
    int untouched;  // and after a move on no claim
    B rescued;      // moves on a half pocket or a contested domino (by their cell on
                    // the earlier line) after which what is left still gives `enough`
    int enough;     // what the choices were asked to give
};

// The ways the race for claims chooses its claims: with options or without, the
// lines of either parity first, runs filled from either end, either reading of
// the costly cells.
inline constexpr int kRaceChoices = 16;

// Fills `out` with the choices of the race for claims that give the player of
// `o`, claiming first, at least `enough` (`safe` as for CountClaims); returns how
// many. A move of the other side after which one of them still gives enough
// (see MovesAcrossLeaving) leaves the player that much.
template <class B>
int ClaimsChoicesAfterMove(B x, B safe, const Orient<B>& o, int enough, ClaimsAfterMove<B> (&out)[kRaceChoices]);

// The cells p of `o` such that the other side's move on p and p + o.cols (its
// dominoes lie across the lines of `o`) leaves the player at least `need`, for
// all of them at once: claims.untouched after a move on no claim, after[w] after
// one on claims worth w (or enough, for the moves in `rescued`, when `need` is at
// most what they were found for), nothing after one on claims of two kinds.
template <class B>
B MovesAcrossLeaving(const ClaimsAfterMove<B>& claims, int need, const Orient<B>& o) {
    B seen{};       // moves on a claim of a kind before
    B twice{};      // moves on claims of two kinds
    B tooLittle{};  // moves on a claim that leaves too little
    for (int w = 0; w <= 5; ++w) {
        const B on = claims.cells[w] | Shr(claims.cells[w], o.cols);
        twice |= seen & on;
        seen |= on;
        if (claims.after[w] < need) tooLittle |= on;
    }
    const B one = claims.untouched >= need ? ~tooLittle : seen & ~tooLittle;
    const B rescued = need <= claims.enough ? claims.rescued : B{0};
    return ((one | rescued) & ~twice) | (-1 >= need ? twice : B{0});
}

}  // namespace solver::detail
