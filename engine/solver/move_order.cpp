#include "move_order.h"

#include <algorithm>
#include <cstdint>

namespace solver::detail {

namespace {

// What our safe moves lose when the move at `a` covers cells a, a + 1 of them.
template <class B>
int SafeLost(const FillCosts<B>& costs, B safe, int a) {
    const bool first = Has(safe, a);
    const bool second = Has(safe, a + 1);
    if (first && second) return Has(costs.pairCostsTwo, a) ? 2 : 1;
    if (first) return Has(costs.oneCostsNone, a) ? 0 : 1;
    return second && !Has(costs.oneCostsNone, a + 1) ? 1 : 0;
}

// What a set gains when cell b (`first`), b + 1 (`second`) or both, off it and
// on one line, join it.
template <class B>
int GainOfAdding(const AddGains<B>& gains, int b, bool first, bool second) {
    if (first && second) return Has(gains.pairGainsTwo, b) ? 2 : 1;
    if (first) return Has(gains.oneGains, b) ? 1 : 0;
    return second && Has(gains.oneGains, b + 1) ? 1 : 0;
}

}  // namespace

// Scores every move of side S (left cells `anchors`; `myStarts`, `myEnds` the
// first and last cells of its runs; `mySafe`, `opSafe` each side's cells the
// other can never reach, in its own view) into `moves`, in the order of the
// cells; returns how many.
// A move scores what it changes in (our largest count - the opponent's) plus
// (our safe moves - the opponent's): it takes dominoes from either side's count,
// makes cells above or below it ours alone, may cost us safe moves it covers,
// and gives the opponent a lone cell at either end, which may be safe for it.
// Equal scores go by the move's place on the board (Geometry::PlaceRank).
// Moves on cells the opponent can never reach at all come last.
template <class B, Side S>
int ScoreMoves(const Geometry<B>& g, B x, B y, B anchors, B myStarts, B myEnds, B mySafe, B opSafe, Move* moves) {
    constexpr int s = SideIndex(S);
    const Orient<B>& ox = g.view[s];
    const Orient<B>& oy = g.view[SideIndex(Opponent(S))];
    const int c = ox.cols;
    const B above = Shl(x, c);
    const B below = Shr(x, c);
    // Bit a: a or a + 1 has an empty neighbour across the lines.
    const B across = above | below;
    const B contested = across | Shr(across, 1);
    // Bit a: the cell above (below) a is empty and becomes ours alone once a is filled.
    const B upSafe = Shl(x & ~above, c);
    const B downSafe = Shr(x & ~below, c);
    // Bit a: the move covers a cell of ours alone or makes one; most moves do
    // neither, and their safe moves are not looked at.
    const B safeOrMade = mySafe | upSafe | downSafe;
    const B changesSafe = safeOrMade | Shr(safeOrMade, 1);
    // Bit a: the cell before a (after a + 1) is the first (last) of the run and
    // becomes the opponent's alone once the move is played.
    const B opBefore = Shl(myStarts, 1) & ox.notFirst;
    const B opAfter = Shr(myEnds, 2) & Shr(ox.notLast, 1);
    // A move costs us one domino of our largest count, or two; each of its cells
    // costs the opponent one of its own, or none.
    const B myLossTwo = FillCostsOf(x, ox).pairCostsTwo;
    const B opLossNone = FillCostsOf(y, oy).oneCostsNone;
    // How each side's safe moves change as cells are covered or made its own:
    // read off per cell, where a count of the whole set for each move took half
    // of this function's time.
    const CountChanges<B> mine = CountChangesOf(mySafe, ox);
    const CountChanges<B> theirs = CountChangesOf(opSafe, oy);
    const int* other = g.across[s].data();
    const int* place = g.place[s].data();
    int n = 0;
    ForEachBit(anchors, [&](int a) {
        if (!Has(contested, a)) {
            moves[n++] = Move{kLastScore + place[a], a};
            return;
        }
        const int myLoss = Has(myLossTwo, a) ? 2 : 1;
        const int opLoss = (Has(opLossNone, other[a]) ? 0 : 1) + (Has(opLossNone, other[a + 1]) ? 0 : 1);
        int score = opLoss - myLoss;
        // The cells made ours lie on the lines above and below, those covered on
        // the move's own: each line's count changes on its own.
        if (Has(changesSafe, a)) {
            score += GainOfAdding(mine.add, a - c, Has(upSafe, a), Has(upSafe, a + 1)) +
                     GainOfAdding(mine.add, a + c, Has(downSafe, a), Has(downSafe, a + 1)) -
                     SafeLost(mine.fill, mySafe, a);
        }
        // The opponent's lone cells lie on two of its lines.
        if (Has(opBefore, a) && Has(theirs.add.oneGains, other[a - 1])) --score;
        if (Has(opAfter, a) && Has(theirs.add.oneGains, other[a + 2])) --score;
        moves[n++] = Move{score * kScoreUnit + place[a], a};
    });
    return n;
}

// Moves the `k` highest scores to the front, highest first, the first of equal
// ones first; the others keep their order. Just what a full sort would put
// there, which is all a node that wins with one of them needs. One pass keeps
// the best so far in order (a later move passes only a lower score, so equal
// ones keep theirs), then the others close up behind them: k passes over the
// moves, each shifting the rest along, took 2.5 % of the instructions of a
// 9 x 9 search. The best one alone is a plain scan, whose branches the
// processor predicts better than the insertions'.
void BringBestToFront(Move* moves, int n, int k) {
    k = std::min(k, n);
    if (k <= 0) return;
    if (k == 1) {
        int best = 0;
        for (int i = 1; i < n; ++i) best = moves[i].score > moves[best].score ? i : best;
        const Move m = moves[best];
        std::copy_backward(moves, moves + best, moves + best + 1);
        moves[0] = m;
        return;
    }
    constexpr int kMostMoves = kWordCells + 1;  // a free move besides those on the board
    int best[kMostMoves];                       // indices of the best moves so far, best first
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (kept == k && moves[i].score <= moves[best[k - 1]].score) continue;
        int at = kept < k ? kept++ : k - 1;
        for (; at > 0 && moves[best[at - 1]].score < moves[i].score; --at) best[at] = best[at - 1];
        best[at] = i;
    }
    Move front[kMostMoves];
    for (int j = 0; j < k; ++j) front[j] = moves[best[j]];
    // The others close up behind them, from the last one taken back.
    std::sort(best, best + k);
    int to = best[k - 1] + 1;
    for (int i = to - 1, taken = k - 1; i >= 0; --i) {
        if (taken >= 0 && i == best[taken]) {
            --taken;
            continue;
        }
        moves[--to] = moves[i];
    }
    std::copy(front, front + k, moves);
}

// Highest score first; equal scores keep their order.
void SortByScore(Move* moves, int n) {
    for (int i = 1; i < n; ++i) {
        const Move m = moves[i];
        int j = i;
        while (j > 0 && moves[j - 1].score < m.score) {
            moves[j] = moves[j - 1];
            --j;
        }
        moves[j] = m;
    }
}

using W64 = std::uint64_t;
template int ScoreMoves<W64, Side::Computer>(const Geometry<W64>&, W64, W64, W64, W64, W64, W64, W64, Move*);
template int ScoreMoves<W64, Side::Human>(const Geometry<W64>&, W64, W64, W64, W64, W64, W64, W64, Move*);
template int ScoreMoves<U128, Side::Computer>(const Geometry<U128>&, U128, U128, U128, U128, U128, U128, U128, Move*);
template int ScoreMoves<U128, Side::Human>(const Geometry<U128>&, U128, U128, U128, U128, U128, U128, U128, Move*);

}  // namespace solver::detail
