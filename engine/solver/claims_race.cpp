#include "claims_race.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "claim_shapes.h"

namespace solver::detail {

namespace {

// The worth of the best claim whose follow-up lies on a cell of `follow` (see
// docs/solver.md, "The claims race"): a tall pocket 5, a pocket 4, a half pocket
// (closed below or above, the left cells of the pairs played) 2 to 4 by what its
// pair takes from the other side's count (the reading `d` of CostlyCells); 0
// when there is none, or when the best is worth less than `atLeast`.
template <class B>
int FollowUpWorth(const ClaimsBase<B>& base, B closedBelow, B closedAbove, int d, B follow, const Orient<B>& o,
                  int atLeast) {
    if ((base.tallSides & follow) != 0) return 5;
    if (atLeast > 4) return 0;
    if ((base.pocketSides & follow) != 0) return 4;
    const B halves = closedBelow | closedAbove;
    if (halves == 0) return 0;
    const int c = o.cols;
    // The pair made safe lies below the one played for a half pocket closed below,
    // above it for one closed above.
    auto sides = [&](B m) {
        const B made = Shl(m & closedBelow, c) | Shr(m & closedAbove, c);
        return ((Shr(made, 1) & o.notLast) | (Shl(made, 2) & o.notFirst)) & follow;
    };
    // What `sides` finds of a set is the union of what it finds of its parts: most
    // races find nothing of all the half pockets together.
    if (sides(halves) == 0) return 0;
    const B h4 = halves & base.costlyTwo[d];
    if (sides(h4) != 0) return 4;
    const B h3 = halves & base.costlyOne[d];
    if (atLeast > 3) return 0;
    return sides(h3) != 0 ? 3 : sides(halves & ~h4 & ~h3) != 0 ? 2 : 0;
}

// What the first claimer gets taking first a claim worth `worth` whose play adds
// one claim at the level `raised` (a follow-up worth 1 joins level 4; a domino
// that becomes a half pocket worth one more moves up to the level above its own):
// that claim, then the second claimer's share of the others. `prefix[k]` counts
// the claims worth at least 5 - k.
int GainTakingFirst(const unsigned (&prefix)[5], int worth, int raised = 4) {
    int gain = worth;
    for (int k = 0; k < 5; ++k) {
        const unsigned pk = prefix[k] - (k >= 5 - worth ? 1u : 0u) + (k == raised ? 1u : 0u);
        gain += static_cast<int>(pk / 2);
    }
    return gain;
}

// What a race for claims knows before it chooses the contested dominoes: the
// options, the half pockets, the contested cells and where shifts may lie. Arrays
// [d] are for the costly cells read from the start (0) and from the end (1).
// MakeRaceSetup sets every field: zeroing them first, at every race, took a
// fifth of its time (a string store's start-up).
template <class B>
struct RaceSetup {
    int optionCount;
    int options[2];  // the options' worth: one each, two where both ends are costly
    B optionCells;   // the options' cells and their ends
    B closedBelow;   // half pockets closed below (their upper left cells)
    B closedAbove;   // and closed above (their lower left cells)
    B halves;        // both: the left cells of the pairs we play
    int halves4[2];  // half pockets worth 4, 3 and 2
    int halves3[2];
    int halves2[2];
    B contested;   // contested cells left for dominoes, the spare cells among them
    B plain;       // the same before the spare cells joined them, where follow-ups may lie
    B shiftCells;  // the contested cells u of shifts
};

// The options' worth for each reading of the costly cells, and the cells the
// options and their ends take out of the race. Inlined, so that the race without
// options, given none, counts nothing here: as a call it took 0.2 % more of the
// instructions of count_work.py.
template <class B>
[[gnu::always_inline]] inline B CountOptions(B options1, B options3, const ClaimsBase<B>& base, RaceSetup<B>& setup) {
    setup.optionCount = Popcount(options1) + Popcount(options3);
    for (int d = 0; d < 2; ++d) {
        const B costly = base.costly[d];
        setup.options[d] = setup.optionCount + Popcount(options1 & Shl(costly, 1) & Shr(costly, 1)) +
                           Popcount(options3 & Shl(costly, 1) & Shr(costly, 3));
    }
    return Shr(options1, 1) | Shl(options1, 1) | Shr(options3, 1) | Shl(options3, 3);
}

// Half pockets, closed below (marked by their upper left cell) and then closed
// above (marked by their lower left cell), among the contested cells left. The
// cells beyond the open pair must be filled or contested; they leave the race
// with the square, so that no domino that spoils a half pocket touches another
// claim. Those of one kind in the same two lines overlap only side by side and
// every other one is taken; two of different kinds cannot overlap, and one that
// reaches the other's cells was taken out with it.
// Every other one of the half pockets of one kind (marked by the left cells of
// their squares' pairs in `found`), their squares and the cells above and below
// them taken out of `contested`. Most races have none.
template <class B>
[[gnu::always_inline]] inline B TakeHalves(B found, const Orient<B>& o, B& contested) {
    if (found == 0) return 0;
    const int c = o.cols;
    const B chosen = RunLeftCellsOfSparse(found, o);
    const B taken = chosen | Shl(chosen, 1);
    contested &= ~(taken | Shl(taken, c) | Shr(taken, c));
    return chosen;
}

// `possible` false: none can be found (see MakeRaceSetup).
template <class B>
[[gnu::always_inline]] inline void FindHalfPockets(B x, const ClaimsBase<B>& base, const Orient<B>& o,
                                                   RaceSetup<B>& setup, bool possible) {
    const int c = o.cols;
    B& contested = setup.contested;
    B pairs = contested & Shr(contested, 1) & o.notLast;
    // Both kinds need a square of contested cells: where there is none, nothing
    // more is worked out (count_work.py: 8,474,803,831 instructions before,
    // 8,463,217,991 after).
    const B squares = possible ? pairs & Shr(pairs, c) : B{0};
    if (squares == 0) {
        setup.closedBelow = setup.closedAbove = setup.halves = B{0};
        return;
    }
    const B notContested = x & ~contested;
    setup.closedBelow =
        TakeHalves(squares & ~base.openTwoBelow & ~Shl(notContested, c) & ~Shl(notContested, c - 1), o, contested);
    if (setup.closedBelow != 0) pairs = contested & Shr(contested, 1) & o.notLast;
    setup.closedAbove =
        TakeHalves(pairs & Shl(pairs, c) & ~base.openTwoAbove & ~Shr(x & ~contested, c) & ~Shr(x & ~contested, c + 1),
                   o, contested);
    setup.halves = setup.closedBelow | setup.closedAbove;
}

// The half pockets' worth, 2 to 4 by what their pair takes from the other side's count.
template <class B>
void CountHalfPockets(const ClaimsBase<B>& base, RaceSetup<B>& setup) {
    for (int d = 0; d < 2; ++d) {
        setup.halves4[d] = Popcount(setup.halves & base.costlyTwo[d]);
        setup.halves3[d] = Popcount(setup.halves & base.costlyOne[d]);
        setup.halves2[d] = Popcount(setup.halves) - setup.halves4[d] - setup.halves3[d];
    }
}

// The spare cell of a safe run of odd length can pair with a contested neighbour:
// the other side can spoil that domino only through the neighbour. That is the
// last cell for the right neighbour, and for the left one a lone cell not paired
// on the right or the first of three whose last cell is not (the safe move then
// moves over to the last two). Shifts lie on the contested cells left before the
// spare cells join them.
template <class B>
void AddSpareCells(const ClaimsBase<B>& base, const Orient<B>& o, B optionCells, RaceSetup<B>& setup) {
    B& contested = setup.contested;
    const B spareRight = base.leftOver & ~optionCells & (Shr(contested, 1) & o.notLast);
    const B spareLeft = ((base.lone & ~spareRight) | (base.three & ~Shr(spareRight, 2))) & ~optionCells &
                        (Shl(contested, 1) & o.notFirst);
    setup.shiftCells = (base.beside | (Shr(base.three & ~spareLeft, 1) & o.notLast)) & contested;
    setup.plain = contested;
    contested |= spareRight | spareLeft;
}

// `halvesPossible` is false where a race on more contested cells (the race
// without options) found no half pocket: every half pocket needs its square's
// cells and the open pair's neighbours beyond it contested, so none is found on
// fewer either.
template <class B>
[[gnu::always_inline]] inline RaceSetup<B> MakeRaceSetup(B x, const ClaimsBase<B>& base, const Orient<B>& o, B options1,
                                                         B options3, bool halvesPossible = true) {
    const int c = o.cols;
    RaceSetup<B> setup;
    const B optionEnds = CountOptions(options1, options3, base, setup);
    setup.optionCells = optionEnds | options1 | options3 | Shl(options3, 1) | Shl(options3, 2);
    setup.contested = base.contested & ~optionEnds & ~Shl(optionEnds, c) & ~Shr(optionEnds, c);
    FindHalfPockets(x, base, o, setup, halvesPossible);
    CountHalfPockets(base, setup);
    AddSpareCells(base, o, setup.optionCells, setup);
    return setup;
}

// The shifts left beside the chosen dominoes: they keep off the chosen cells and
// those above and below them, and those on odd lines off the ones on even lines.
// Inlined in the races and their choices after a move: as a call it took 0.45 %
// more of the instructions of count_work.py (the same time on the 9 x 8).
template <class B>
[[gnu::always_inline]] inline B ShiftsBeside(const RaceSetup<B>& setup, const Orient<B>& o, B chosen) {
    const int c = o.cols;
    B shifts = setup.shiftCells & ~chosen & ~Shl(chosen, c) & ~Shr(chosen, c);
    return shifts & ~(o.oddRows & (Shl(shifts & o.evenRows, c) | Shr(shifts & o.evenRows, c)));
}

// The claims ranked by worth, for the reading `d` of the costly cells: prefix[k]
// (k = 0..4) claims are worth at least 5 - k (tall pockets 5, pockets 4, half
// pockets 2 to 4, contested dominoes 1 to 3, shifts 1). `left` holds the left
// cells of the contested dominoes chosen, `nLeft` of them: both cells of each
// are chosen, so its worth is read off its left cell.
template <class B>
[[gnu::always_inline]] inline void RankClaims(const ClaimsBase<B>& base, const RaceSetup<B>& setup, int d, B left,
                                              int nLeft, B shifts, unsigned (&prefix)[5]) {
    const int nShift = Popcount(shifts & base.costly[d]);
    const int n3 = Popcount(left & base.costlyTwo[d]);
    const int n2 = Popcount(left & base.costlyOne[d]);
    const int n1 = nLeft - n3 - n2;
    const int worth5 = base.tall;
    const int worth4 = worth5 + base.p + setup.halves4[d];
    const int worth3 = worth4 + setup.halves3[d] + n3;
    const int worth2 = worth3 + setup.halves2[d] + n2;
    prefix[0] = static_cast<unsigned>(worth5);
    prefix[1] = static_cast<unsigned>(worth4);
    prefix[2] = static_cast<unsigned>(worth3);
    prefix[3] = static_cast<unsigned>(worth2);
    prefix[4] = static_cast<unsigned>(worth2 + n1 + nShift);
}

// The pairs played (left cells of contested dominoes, and of half pockets' open
// pairs on their open side) whose two cells next to them across the lines, one
// line down (`below`) or up (`above`), are off every claim; for a half pocket,
// its own cells past its open pair. `taken`: the empty cells on some claim or
// the other side cannot reach. Shared by the follow-up dominoes and the closing
// squares.
template <class B>
struct PairsBesideFree {
    B below;
    B above;
    B taken;
};

template <class B>
[[gnu::always_inline]] inline PairsBesideFree<B> FindPairsBesideFree(B x, const ClaimsBase<B>& base,
                                                                     const RaceSetup<B>& setup, const Orient<B>& o,
                                                                     B claimed, B left) {
    const int c = o.cols;
    const B unclaimed = setup.plain & ~claimed;
    const B freePairs = Anchors(unclaimed, o);
    const B pastOpenPair = Anchors(base.contested, o);
    return {(left & Shr(freePairs, c)) | (setup.closedAbove & Shr(pastOpenPair, c)),
            (left & Shl(freePairs, c)) | (setup.closedBelow & Shl(pastOpenPair, c)), x & ~unclaimed};
}

// The worth of the best claim played as a pair (a contested domino, or the open
// pair of a half pocket) whose play leaves a follow-up domino on the two cells
// next to it across the lines (see docs/solver.md, "The claims race"), 0 when
// there is none. Once the pair is played, only moves through those two cells and
// the two beyond them can spoil that domino: its cells must be off every claim
// (a half pocket's cells past its open pair are its own alone), and those beyond
// filled or off every claim. `left` holds the left cells of the contested dominoes.
template <class B>
int DominoFollowUpWorth(B x, const ClaimsBase<B>& base, const RaceSetup<B>& setup, const Orient<B>& o, int d, B claimed,
                        B left, B* follow = nullptr) {
    const int c = o.cols;
    const PairsBesideFree<B> beside = FindPairsBesideFree(x, base, setup, o, claimed, left);
    const B beyondTaken = beside.taken | Shr(beside.taken, 1);  // pairs, by their left cell, with a cell taken
    const B below = beside.below & ~Shr(beyondTaken, 2 * c);
    const B above = beside.above & ~Shl(beyondTaken, 2 * c);
    const B played = below | above;
    if (played == 0) return 0;
    if (follow != nullptr) {
        const B under = Shl(below, c);
        const B over = Shr(above, c);
        *follow = under | Shl(under, 1) | over | Shl(over, 1);
    }
    const B halves = played & setup.halves;
    const B dominoes = played & left;
    const B two = base.costlyTwo[d];
    const B one = base.costlyOne[d];
    if ((halves & two) != 0) return 4;
    if (((halves & one) | (dominoes & two)) != 0) return 3;
    if ((halves | (dominoes & one)) != 0) return 2;
    return 1;
}

// The worth of the best claim that leaves a follow-up (worth one) once played,
// 0 when there is none or (less than the best, perhaps) when the best is worth
// less than `atLeast`. Two kinds of follow-up: a shift beside the pair a pocket
// or a half pocket makes safe (its cell u a costly one kept, with the cells above
// and below it, off every claim), and a domino next to a pair played
// (DominoFollowUpWorth). See docs/solver.md, "The claims race".
template <class B>
int FollowUpClaimWorth(B x, const ClaimsBase<B>& base, const RaceSetup<B>& setup, const Orient<B>& o, int d, B claimed,
                       B left, int atLeast) {
    const int c = o.cols;
    int worth = 0;
    // Only a tall pocket is worth 5.
    const B made = atLeast > 4 ? base.tallSides : base.tallSides | base.pocketSides | setup.halves;
    if (made != 0) {
        const B follow = setup.plain & base.costly[d] & ~claimed & ~Shl(claimed, c) & ~Shr(claimed, c);
        worth = FollowUpWorth(base, setup.closedBelow, setup.closedAbove, d, follow, o, atLeast);
    }
    if (worth >= 4 || atLeast > 4) return worth;
    // A pair played is worth 4 only as the open pair of a half pocket whose pair takes two.
    if (atLeast == 4 && (setup.halves & base.costlyTwo[d]) == 0) return worth;
    return std::max(worth, DominoFollowUpWorth(x, base, setup, o, d, claimed, left));
}

// The pairs played (a contested domino, or a half pocket's open pair) that close
// a half pocket on the next two lines, whose far pair is a contested domino D
// chosen already: once the pair is played, the square is a half pocket worth one
// more than D, in D's place (see docs/solver.md, "The claims race"). Calls
// `visit(worth of the pair's claim, worth of D)` for each.
template <class B, class Visit>
void ForEachClosingSquare(B x, const ClaimsBase<B>& base, const RaceSetup<B>& setup, const Orient<B>& o, int d,
                          B claimed, B left, Visit&& visit, B* firstLines = nullptr) {
    const int c = o.cols;
    // Most races have no pair with a chosen domino two lines on: nothing else is worked out then.
    const B downward = (left | setup.closedAbove) & Shr(left, 2 * c);
    const B upward = (left | setup.closedBelow) & Shl(left, 2 * c);
    if ((downward | upward) == 0) return;
    const PairsBesideFree<B> beside = FindPairsBesideFree(x, base, setup, o, claimed, left);
    const B beyondTaken = beside.taken | Shr(beside.taken, 1);
    const B below = downward & beside.below & ~Shr(beyondTaken, 3 * c);
    const B above = upward & beside.above & ~Shl(beyondTaken, 3 * c);
    if ((below | above) == 0) return;
    if (firstLines != nullptr) {
        const B under = Shl(below, c);
        const B over = Shr(above, c);
        *firstLines = under | Shl(under, 1) | over | Shl(over, 1);
    }
    // Each pair of worths once: bit 4 * (the pair's) + (the domino's). There are
    // seldom more than one or two such pairs played: each is read on its own.
    const B two = base.costlyTwo[d];
    const B one = base.costlyOne[d];
    const auto takes = [&](int a) { return Has(two, a) ? 2 : Has(one, a) ? 1 : 0; };
    unsigned worths = 0;
    const auto note = [&](B played, int toD) {
        ForEachBit(played, [&](int a) {
            const int pair = (Has(setup.halves, a) ? 2 : 1) + takes(a);
            worths |= 1u << (4 * pair + 1 + takes(a + toD));
        });
    };
    note(below, 2 * c);
    note(above, -2 * c);
    for (; worths != 0; worths &= worths - 1) {
        const int bit = std::countr_zero(worths);
        visit(bit / 4, bit % 4);
    }
}

// The first claimer's share of the claims ranked in `prefix` once one worth
// `out` is gone and one worth `in` has come (0: none).
inline int FirstShareAfter(const unsigned (&prefix)[5], int out, int in) {
    int share = 0;
    for (int k = 0; k < 5; ++k) {
        share += static_cast<int>((prefix[k] - (k >= 5 - out ? 1u : 0u) + (k >= 5 - in ? 1u : 0u) + 1) / 2);
    }
    return share;
}

// The worths of a claim taken first that can gain anything, from the claims
// ranked in `prefix` alone: taking first a claim worth w leaves the first
// claimer a share no larger than before unless every count of claims worth
// more than w is even, and leaves the second claimer no more than the first
// claimer's share without one claim worth w, which is the second claimer's own
// share unless one of those counts is odd. Below the lowest odd count of claims
// worth 2 or more, k levels from the top, the first claimer can gain with claims
// worth 5 - k or more and the second with those worth 4 - k or less; with no such
// count, the first with any, the second with none. See docs/solver.md, "The claims race".
struct WorthsThatGain {
    int firstFrom;
    int secondUpTo;
};
inline WorthsThatGain WorthsThatGainOf(const unsigned (&prefix)[5]) {
    int k = 0;
    while (k < 4 && (prefix[k] & 1u) == 0) ++k;
    return {5 - k, 4 - k};
}

// What the second claimer gets with a claim worth `worth` whose play, taken
// first, adds one claim at the level `raised` (see GainTakingFirst), or
// `gainSecond`: the first claimer either spoils that claim, or the claim worth
// `partner` (0: none) without which the gain is lost too, and the race goes on as
// usual, or it spoils the best of the other claims, after which the second
// claimer takes that claim first or races as usual; the first claimer chooses the
// least.
inline int SecondTakingFirst(const unsigned (&prefix)[5], int worth, int raised, int partner, int gainSecond) {
    int spoilt = FirstShareAfter(prefix, worth, 0);
    if (partner != 0) spoilt = std::min(spoilt, FirstShareAfter(prefix, partner, 0));
    int best = 0;  // the worth of the best of the others
    for (int k = 0; k < 5 && best == 0; ++k) {
        const unsigned others = prefix[k] - (k >= 5 - worth ? 1u : 0u) - (k >= 5 - partner ? 1u : 0u);
        if (others > 0) best = 5 - k;
    }
    int kept = GainTakingFirst(prefix, worth, raised);
    if (best != 0) {
        unsigned rest[5];
        for (int k = 0; k < 5; ++k) rest[k] = prefix[k] - (k >= 5 - best ? 1u : 0u);
        kept = std::max(FirstShareAfter(prefix, best, 0), GainTakingFirst(rest, worth, raised));
    }
    return std::max(gainSecond, std::min(spoilt, kept));
}

// The totals of the first and the second claimer from the ranked claims: the
// first claimer takes ranks 0, 2, 4..., so each claim worth at least w it takes
// adds one to each of the w counts of claims worth at least w, w - 1, ..., 1: its
// total is the sum of ceil(P_k / 2), the second claimer's of floor(P_k / 2).
// The two differ by the number of odd counts: both come from one sum.
inline Claims SharesOf(const unsigned (&prefix)[5]) {
    unsigned all = 0;
    unsigned odd = 0;
    for (const unsigned pk : prefix) {
        all += pk;
        odd += pk & 1u;
    }
    return {static_cast<int>((all + odd) / 2), static_cast<int>((all - odd) / 2)};
}

// The contested dominoes of one choice of the race (0 to 3, see ClaimsRace),
// `allLines` being the runs of contested cells filled from their start and from
// their end. Inlined in both races: as a call, with its result passed through
// memory, it took 1 % more of the instructions of count_work.py.
template <class B>
[[gnu::always_inline]] inline Paired<B> ChosenDominoes(const RaceSetup<B>& setup, const Paired<B> (&allLines)[2],
                                                       const Orient<B>& o, int first) {
    const int c = o.cols;
    const B lines = (first & 1) == 0 ? o.evenRows : o.oddRows;
    const Paired<B> one = {allLines[first >> 1].cells & lines, allLines[first >> 1].left & lines};
    const B rest = setup.contested & ~lines & ~Shl(one.cells, c) & ~Shr(one.cells, c);
    // The rest lies on the lines of the other parity alone, most often in runs of
    // one or two cells.
    const Paired<B> two = first < 2 ? PairedOfSparse<false, true>(rest, o) : PairedOfSparse<true, true>(rest, o);
    return {one.cells | two.cells, one.left | two.left};
}

// Whether an earlier choice of the race (their cells `tried[0..n)`) picked the
// same contested dominoes: then everything the race counts of them is the same
// too. The cells of a set of dominoes on lines fix their pairs: each run of them
// pairs from its first cell. Notes the choice's cells as tried[n]. The cells
// come by value and are compared in a plain loop: passed by reference and looked
// for with std::find, they cost 0.4 % more of the instructions of count_work.py
// and 2 % more time.
template <class B>
bool TriedBefore(B cells, B (&tried)[4], int n) {
    tried[n] = cells;
    for (int i = 0; i < n; ++i) {
        if (tried[i] == cells) return true;
    }
    return false;
}

// Raises `gain`, the first and the second claimer's shares of the claims ranked
// in `prefix` (options aside), by what taking first a claim with a follow-up, or
// a pair that closes a half pocket, adds, where one of them is one short of what
// it needs (`needFirst`, `needSecond`): a follow-up gains at most one, and the
// first claimer gains only when the number of claims is even (see
// docs/solver.md, "The claims race"). `claimed`: the cells of the claims.
template <class B>
[[gnu::always_inline]] inline void AddFollowUps(B x, const ClaimsBase<B>& base, const RaceSetup<B>& setup,
                                                const Orient<B>& o, int d, B claimed, B left,
                                                const unsigned (&prefix)[5], int needFirst, int needSecond,
                                                Claims& gain) {
    const WorthsThatGain gains = WorthsThatGainOf(prefix);
    const bool firstOneShort = gain.first + 1 == needFirst;
    const bool firstShort = firstOneShort && (prefix[4] & 1u) == 0;
    const bool secondShort = gain.second + 1 == needSecond && gains.secondUpTo > 0;
    if (firstShort || secondShort) {
        const int atLeast = secondShort ? 1 : gains.firstFrom;
        if (const int worth = FollowUpClaimWorth(x, base, setup, o, d, claimed, left, atLeast); worth != 0) {
            if (firstShort) gain.first = std::max(gain.first, GainTakingFirst(prefix, worth));
            if (secondShort) gain.second = SecondTakingFirst(prefix, worth, 4, 0, gain.second);
        }
    }
    // The pair that closes a half pocket is worth 4 at most, and 4 only as the
    // open pair of a half pocket whose pair takes two.
    const int bestPair = (setup.halves & base.costlyTwo[d]) != 0 ? 4 : 3;
    const bool closeFirst = firstOneShort && gain.first < needFirst && gains.firstFrom <= bestPair;
    const bool closeSecond = secondShort && gain.second < needSecond;
    if (closeFirst || closeSecond) {
        ForEachClosingSquare(x, base, setup, o, d, claimed, left, [&](int played, int closed) {
            if (closeFirst) gain.first = std::max(gain.first, GainTakingFirst(prefix, played, 4 - closed));
            if (closeSecond) gain.second = SecondTakingFirst(prefix, played, 4 - closed, closed, gain.second);
        });
    }
}

// The race for one choice of contested dominoes (`chosen`, left cells `left`),
// raising `claims` to its totals; true once a count is enough. It and
// FindHalfPockets are called from both races, with options and without, and
// would not be inlined: a call costs 7 % of the whole search.
template <class B>
[[gnu::always_inline]] inline bool Tally(B x, const ClaimsBase<B>& base, const RaceSetup<B>& setup, const Orient<B>& o,
                                         B chosen, B left, int enoughFirst, int enoughSecond, Claims& claims) {
    const B shifts = ShiftsBeside(setup, o, chosen);
    const int nLeft = Popcount(left);
    // Where the readings differ, the one from the end is the more often enough:
    // it goes first (count_work.py: 8,461 M instructions before, 8,445 M after).
    // Counted down in a plain loop: 8,290 M, where a loop counting up that turns
    // each reading round took 8,299 M.
    for (int d = base.readings - 1; d >= 0; --d) {
        unsigned prefix[5];
        RankClaims(base, setup, d, left, nLeft, shifts, prefix);
        Claims gain = SharesOf(prefix);
        const int needFirst = enoughFirst - setup.options[d];
        const int needSecond = enoughSecond - setup.options[d];
        if (gain.first + 1 == needFirst || gain.second + 1 == needSecond) {
            AddFollowUps(x, base, setup, o, d, chosen | shifts, left, prefix, needFirst, needSecond, gain);
        }
        claims.first = std::max(claims.first, setup.options[d] + gain.first);
        claims.second = std::max(claims.second, setup.options[d] + gain.second);
        if (claims.first >= enoughFirst || claims.second >= enoughSecond) return true;
    }
    return false;
}

// The race for claims of CountClaims, with the options of `setup` (see
// FindOptions) or with none (the lone and three-cell safe runs then count as
// spare cells only).
template <class B>
[[gnu::always_inline]] inline Claims ClaimsRace(B x, const ClaimsBase<B>& base, const Orient<B>& o,
                                                const RaceSetup<B>& setup, int enoughFirst, int enoughSecond) {
    Claims claims;
    claims.first = claims.second = setup.optionCount;
    // Either parity of lines may go first, and runs may be filled from either end;
    // each choice is a valid set of claims. Runs never cross lines, so the filling
    // of the lines of one parity is that of all the lines, cut down to them.
    const Paired<B> allLines[2] = {PairedOfSparse<false>(setup.contested, o), PairedOfSparse<true>(setup.contested, o)};
    // Choices often pick the same dominoes (runs of even length fill the same
    // from either end): such a choice counts the same again, and is skipped.
    // The lines of odd parity go first in the first choice tried: a race that is
    // enough is more often so with them, and stops sooner (count_work.py:
    // 8,540 M instructions with the even lines first, 8,461 M so).
    B tried[4];
    for (int k = 0; k < 4; ++k) {
        const int first = k ^ 1;
        const Paired<B> chosen = ChosenDominoes(setup, allLines, o, first);
        if (TriedBefore(chosen.cells, tried, k)) continue;
        if (Tally(x, base, setup, o, chosen.cells, chosen.left, enoughFirst, enoughSecond, claims)) return claims;
    }
    return claims;
}

// Bit a set where cell a + k is in `m`.
template <class B>
B CellsAt(B m, int k) {
    return k >= 0 ? Shr(m, k) : Shl(m, -k);
}

// The least worth of a claim that, joining the others after a move on a claim
// worth w, makes up the need `enough` (5: none does, or none is needed): a claim
// worth r counts at the r lowest levels, and raises the first claimer's share at
// each where the number of claims left is even.
inline int LeastWorthLeft(const unsigned (&prefix)[5], const int (&after)[6], int enough, int w) {
    int gain = after[w];
    if (gain >= enough) return 5;
    for (int r = 1; r <= 4; ++r) {
        const int k = 5 - r;
        gain += static_cast<int>(~(prefix[k] - (k >= 5 - w ? 1u : 0u)) & 1u);
        if (gain >= enough) return r;
    }
    return 5;
}

// Those of `valid` that are worth at least `r`, each being worth `plain` and one
// more for each costly cell among those marked in `one` and `two`.
template <class B>
B WorthAtLeast(B valid, B one, B two, int plain, int r) {
    if (r <= plain) return valid;
    if (r == plain + 1) return valid & (one | two);
    if (r == plain + 2) return valid & one & two;
    return B{0};
}

// The other side's moves (by their cell on the earlier line) that spoil a half
// pocket and leave a claim on what is left of it, after which the first
// claimer's share still reaches `enough` (see docs/solver.md, "Moves away from
// the claims"). `claimed`: the cells of the contested dominoes, shifts and
// follow-ups; a cell is free when it is contested and off every claim. A move
// through one column of the square leaves the square moved over by a column,
// away from the move, a half pocket again when its new column is free, closed on
// the same side, and the cell past its new open pair filled or free; where it
// cannot, the other column's cell of either pair and the free cell next to it on
// its line are a domino of ours. A move through one cell of the open pair and the
// cell beyond leaves the closed pair a domino of ours, one cell of it ours
// alone, that only a move through its other cell spoils.
template <class B>
B SpoiltHalvesLeavingEnough(B x, const ClaimsBase<B>& base, const RaceSetup<B>& setup, const Orient<B>& o, int d,
                            B claimed, const unsigned (&prefix)[5], const int (&after)[6], int enough) {
    const int c = o.cols;
    if (setup.halves == 0 || c < 3) return B{0};
    const B h4 = setup.halves & base.costlyTwo[d];
    const B h3 = setup.halves & base.costlyOne[d];
    const B h2 = setup.halves & ~h4 & ~h3;
    // Only the worths of the half pockets there are.
    const int least[5] = {5, 5, h2 != 0 ? LeastWorthLeft(prefix, after, enough, 2) : 5,
                          h3 != 0 ? LeastWorthLeft(prefix, after, enough, 3) : 5,
                          h4 != 0 ? LeastWorthLeft(prefix, after, enough, 4) : 5};
    if (least[2] == 5 && least[3] == 5 && least[4] == 5) return B{0};
    const B free = setup.plain & ~claimed;
    const B costly = base.costly[d];
    const B takenOrEmpty = x & ~free;
    // Free cells whose cells across the lines are filled or free.
    const B quiet = free & ~CellsAt(takenOrEmpty, -c) & ~CellsAt(takenOrEmpty, c);
    // The marks among `valid` whose spoiling leaves enough, the claim left being
    // worth `plain` and one more for each costly cell among `one` and `two`.
    const auto enoughLeft = [&](B valid, B one, B two, int plain) {
        return (h4 & WorthAtLeast(valid, one, two, plain, least[4])) |
               (h3 & WorthAtLeast(valid, one, two, plain, least[3])) |
               (h2 & WorthAtLeast(valid, one, two, plain, least[2]));
    };
    B moves{};
    const auto spoilt = [&](B marks, int down) {
        if (marks == 0) return;
        // The move on cells q and q + down, by its cell on the earlier line.
        const auto top = [&](B q) { return down > 0 ? q : Shr(q, c); };
        // The right column taken: the square moves left.
        const B left = marks & o.notFirst & CellsAt(free, -1) & CellsAt(free, down - 1) & ~CellsAt(x, 2 * down - 1) &
                       ~CellsAt(takenOrEmpty, -down - 1);
        moves |= top(Shl(enoughLeft(left, CellsAt(costly, -1), costly, 2), 1));
        // The left column taken: the square moves right.
        const B right = marks & Shr(o.notLast, 1) & CellsAt(free, 2) & CellsAt(free, down + 2) &
                        ~CellsAt(x, 2 * down + 2) & ~CellsAt(takenOrEmpty, -down + 2);
        moves |= top(enoughLeft(right, CellsAt(costly, 1), CellsAt(costly, 2), 2));
        // A column taken where the square cannot move over: the open pair's other
        // cell and the free cell next to it on the line are a domino of ours.
        moves |=
            top(enoughLeft(marks & Shr(o.notLast, 1) & CellsAt(quiet, 2), CellsAt(costly, 1), CellsAt(costly, 2), 1));
        moves |= top(Shl(enoughLeft(marks & o.notFirst & CellsAt(quiet, -1), CellsAt(costly, -1), costly, 1), 1));
        // Or the closed pair's other cell and the free cell next to it.
        moves |= top(enoughLeft(marks & Shr(o.notLast, 1) & CellsAt(quiet, down + 2), CellsAt(costly, down + 1),
                                CellsAt(costly, down + 2), 1));
        moves |= top(Shl(enoughLeft(marks & o.notFirst & CellsAt(quiet, down - 1), CellsAt(costly, down - 1),
                                    CellsAt(costly, down), 1),
                         1));
        // Through a cell of the open pair and the one beyond: the closed pair is
        // a domino whose other cell may be costly.
        moves |= top(CellsAt(enoughLeft(marks, CellsAt(costly, down + 1), B{0}, 1), down));
        moves |= top(CellsAt(Shl(enoughLeft(marks, CellsAt(costly, down), B{0}, 1), 1), down));
    };
    spoilt(setup.closedBelow, c);
    spoilt(setup.closedAbove, -c);
    return moves;
}

// The other side's moves (by their cell on the earlier line) on a contested
// domino D that free a follow-up: a pair played P (a contested domino, or a half
// pocket's open pair) two lines from D, on the same cells of its line, the two
// cells between them free (a half pocket's own past its open pair), is left a
// domino of ours on those cells once D no longer holds the cells beyond them.
// Only moves through D from its far side count (one from between would cover
// the follow-up), and only where the first claimer, taking P first without D,
// still reaches `enough`.
template <class B>
B SpoiltDominoesFreeingFollowUps(B x, const ClaimsBase<B>& base, const RaceSetup<B>& setup, const Orient<B>& o, int d,
                                 B left, B claimed, const unsigned (&prefix)[5], const int (&after)[6], int enough) {
    const int c = o.cols;
    if (left == 0) return B{0};
    const B two = base.costlyTwo[d];
    const B one = base.costlyOne[d];
    const B dominoes[4] = {B{0}, left & ~two & ~one, left & one, left & two};
    const B halves[5] = {B{0}, B{0}, setup.halves & ~two & ~one, setup.halves & one, setup.halves & two};
    PairsBesideFree<B> beside{};
    bool found = false;
    B moves{};
    for (int wd = 1; wd <= 3; ++wd) {
        if (dominoes[wd] == 0 || after[wd] >= enough || after[wd] + 1 < enough) continue;
        if (!found) {
            beside = FindPairsBesideFree(x, base, setup, o, claimed, left);
            found = true;
        }
        unsigned without[5];
        for (int k = 0; k < 5; ++k) without[k] = prefix[k] - (k >= 5 - wd ? 1u : 0u);
        // The pairs P that gain enough.
        B gaining{};
        for (int wp = 1; wp <= 4; ++wp) {
            // Only the worths of the pairs there are besides D: taking P first
            // counts one claim less at each level it reaches.
            if (without[5 - wp] == 0 || setup.options[d] + GainTakingFirst(without, wp) < enough) continue;
            gaining |= (wp <= 3 ? dominoes[wp] : B{0}) | halves[wp];
        }
        // P two lines below D, its follow-up on the line above it, or two lines above.
        const B overPairs = dominoes[wd] & CellsAt(gaining & beside.above, 2 * c);
        const B underPairs = dominoes[wd] & CellsAt(gaining & beside.below, -2 * c);
        // Through D from above (the moves from the line above it), or from below.
        const B fromAbove = overPairs | Shl(overPairs, 1);
        moves |= Shr(fromAbove, c) | underPairs | Shl(underPairs, 1);
    }
    return moves;
}

// The claims of one choice of the race, claiming first, against one move of the
// other side (see ClaimsChoicesAfterMove), for the reading `d` of the costly
// cells, into `out`; only the total when it falls short of `enough`.
template <class B>
[[gnu::always_inline]] inline void AfterMoveOf(B x, const ClaimsBase<B>& base, const RaceSetup<B>& setup,
                                               const Orient<B>& o, int d, B left, int nLeft, B shifts, int enough,
                                               ClaimsAfterMove<B>& out) {
    unsigned prefix[5];
    RankClaims(base, setup, d, left, nLeft, shifts, prefix);
    const Claims shares = SharesOf(prefix);
    out.untouched = setup.options[d] + shares.first;
    // One short, a claim taken first for the domino it leaves next to it may make
    // up the difference after a move that touches neither (the claim's cells are
    // a claim's, the domino's join those worth 1, which that move leaves without).
    int withFollowUp = out.untouched;
    B follow{};
    const B claimed = left | Shl(left, 1) | shifts;
    if (out.untouched + 1 == enough && (prefix[4] & 1u) == 0) {
        if (const int worth = DominoFollowUpWorth(x, base, setup, o, d, claimed, left, &follow); worth != 0) {
            withFollowUp = std::max(withFollowUp, setup.options[d] + GainTakingFirst(prefix, worth));
        }
    }
    if (out.untouched + 1 == enough && withFollowUp < enough) {
        B firstLines{};
        ForEachClosingSquare(
            x, base, setup, o, d, claimed, left,
            [&](int played, int closed) {
                withFollowUp = std::max(withFollowUp, setup.options[d] + GainTakingFirst(prefix, played, 4 - closed));
            },
            &firstLines);
        follow |= firstLines;
    }
    if (withFollowUp < enough) return;
    // Taking away one claim worth w lowers the first claimer's share by one at
    // each of the w levels it reaches where the count of claims is odd.
    int oddLevels = 0;
    for (int w = 1; w <= 5; ++w) {
        oddLevels += static_cast<int>(prefix[5 - w] & 1u);
        out.after[w] = out.untouched - oddLevels;
    }
    // A move on an option is answered at its other end: then the race starts with
    // the other side.
    out.after[0] = setup.options[d] + shares.second;

    const int c = o.cols;
    const B costly = base.costly[d];
    const B dom3 = left & base.costlyTwo[d];
    const B dom2 = left & base.costlyOne[d];
    const B dom1 = left & ~dom3 & ~dom2;
    const B half4 = setup.halves & base.costlyTwo[d];
    const B half3 = setup.halves & base.costlyOne[d];
    const B half2 = setup.halves & ~half4 & ~half3;
    // A half pocket's square: marked by its upper left cell when closed below, by
    // its lower left cell when closed above.
    const auto halfCells = [&](B marks) {
        const B below = marks & setup.closedBelow;
        const B above = marks & setup.closedAbove;
        const B pairs = below | Shl(below, 1) | above | Shl(above, 1);
        return pairs | Shl(below | Shl(below, 1), c) | Shr(above | Shl(above, 1), c);
    };
    const auto dominoCells = [](B marks) { return marks | Shl(marks, 1); };
    out.cells[0] = setup.optionCells;
    out.cells[1] = dominoCells(dom1) | (shifts & costly) | follow;
    out.cells[2] = halfCells(half2) | dominoCells(dom2);
    out.cells[3] = halfCells(half3) | dominoCells(dom3);
    out.cells[4] = base.pocketCells | halfCells(half4);
    out.cells[5] = base.tallCells;
    out.rescued =
        SpoiltHalvesLeavingEnough(x, base, setup, o, d, claimed | follow, prefix, out.after, enough) |
        SpoiltDominoesFreeingFollowUps(x, base, setup, o, d, left, claimed | follow, prefix, out.after, enough);
    out.enough = enough;
    out.untouched = withFollowUp;
}

// The choices of the race, with or without options, that give the first claimer
// at least `enough`, added to `out` (`n` of them so far).
template <class B>
[[gnu::always_inline]] inline void ChoicesAfterMove(B x, const ClaimsBase<B>& base, const Orient<B>& o,
                                                    const RaceSetup<B>& setup, int enough, ClaimsAfterMove<B>* out,
                                                    int& n) {
    const Paired<B> allLines[2] = {PairedOfSparse<false>(setup.contested, o), PairedOfSparse<true>(setup.contested, o)};
    B tried[4];
    for (int first = 0; first < 4; ++first) {
        const Paired<B> chosen = ChosenDominoes(setup, allLines, o, first);
        if (TriedBefore(chosen.cells, tried, first)) continue;
        const B shifts = ShiftsBeside(setup, o, chosen.cells);
        const int nLeft = Popcount(chosen.left);
        for (int d = 0; d < base.readings; ++d) {
            AfterMoveOf(x, base, setup, o, d, chosen.left, nLeft, shifts, enough, out[n]);
            if (out[n].untouched >= enough) ++n;
        }
    }
}

}  // namespace

template <class B>
int ClaimsChoicesAfterMove(B x, B safe, const Orient<B>& o, int enough, ClaimsAfterMove<B> (&out)[kRaceChoices]) {
    const ClaimsBase<B> base = MakeClaimsBase(x, safe, o);
    int n = 0;
    const RaceSetup<B> without = MakeRaceSetup(x, base, o, B{0}, B{0});
    ChoicesAfterMove(x, base, o, without, enough, out, n);
    const auto [options1, options3] = FindOptions(base, o);
    if ((options1 | options3) != 0) {
        ChoicesAfterMove(x, base, o, MakeRaceSetup(x, base, o, options1, options3, without.halves != 0), enough, out,
                         n);
    }
    return n;
}

template int ClaimsChoicesAfterMove(std::uint64_t, std::uint64_t, const Orient<std::uint64_t>&, int,
                                    ClaimsAfterMove<std::uint64_t> (&)[kRaceChoices]);
template int ClaimsChoicesAfterMove(U128, U128, const Orient<U128>&, int, ClaimsAfterMove<U128> (&)[kRaceChoices]);

namespace {

// Options go second: see docs/solver.md, "Options go second".
template <class B>
Claims RaceForClaims(B x, B safe, const Orient<B>& o, int enoughFirst, int enoughSecond) {
    const ClaimsBase<B> base = MakeClaimsBase(x, safe, o);
    const RaceSetup<B> plain = MakeRaceSetup(x, base, o, B{0}, B{0});
    const Claims without = ClaimsRace(x, base, o, plain, enoughFirst, enoughSecond);
    if (without.first >= enoughFirst || without.second >= enoughSecond) return without;
    const auto [options1, options3] = FindOptions(base, o);
    // With no option found the race with options is the one just run.
    if ((options1 | options3) == 0) return without;
    const RaceSetup<B> withOptions = MakeRaceSetup(x, base, o, options1, options3, plain.halves != 0);
    const Claims with = ClaimsRace(x, base, o, withOptions, enoughFirst, enoughSecond);
    return {std::max(without.first, with.first), std::max(without.second, with.second)};
}

// A race counted, under all that its count depends on.
template <class B>
struct CountedRace {
    B x{};
    B safe{};
    int rows = 0;  // of the view; 0 in a slot never filled
    int cols = 0;
    int enoughFirst = 0;
    int enoughSecond = 0;
    Claims claims;

    bool Counts(B x2, B safe2, const Orient<B>& o, int enoughFirst2, int enoughSecond2) const {
        return x == x2 && safe == safe2 && rows == o.rows && cols == o.cols && enoughFirst == enoughFirst2 &&
               enoughSecond == enoughSecond2;
    }
};

// The slot of this thread's last races counted that a race falls in, by a hash
// of its cells and the counts enough. A few hundred KB, which the processor's
// second-level cache holds.
template <class B>
CountedRace<B>& SlotOf(B x, B safe, int enoughFirst, int enoughSecond) {
    constexpr int kSlotBits = 12;
    thread_local std::vector<CountedRace<B>> slots(std::size_t{1} << kSlotBits);
    std::uint64_t h = static_cast<std::uint64_t>(x) ^ static_cast<std::uint64_t>(safe) * 0x9e3779b97f4a7c15ULL;
    if constexpr (sizeof(B) > 8) {
        h ^= static_cast<std::uint64_t>(x >> 64) * 0xbf58476d1ce4e5b9ULL ^ static_cast<std::uint64_t>(safe >> 64);
    }
    h ^= static_cast<std::uint64_t>(enoughFirst) << 32 ^ static_cast<std::uint64_t>(enoughSecond);
    h *= 0x94d049bb133111ebULL;
    return slots[h >> (64 - kSlotBits)];
}

}  // namespace

// One race in nine or so is one counted before: a position that a race decides
// is never stored in the table, so reached again in another order it is counted
// anew. So the last races counted are kept, one to a slot (count_work.py:
// 8,445 M instructions before, 8,324 M after, the time the same).
template <class B>
Claims CountClaims(B x, B safe, const Orient<B>& o, int enoughFirst, int enoughSecond) {
    CountedRace<B>& slot = SlotOf(x, safe, enoughFirst, enoughSecond);
    if (!slot.Counts(x, safe, o, enoughFirst, enoughSecond)) {
        slot = {
            x, safe, o.rows, o.cols, enoughFirst, enoughSecond, RaceForClaims(x, safe, o, enoughFirst, enoughSecond)};
    }
    return slot.claims;
}

template Claims CountClaims(std::uint64_t, std::uint64_t, const Orient<std::uint64_t>&, int, int);
template Claims CountClaims(U128, U128, const Orient<U128>&, int, int);

}  // namespace solver::detail
