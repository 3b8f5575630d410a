#include "move_order.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace solver::detail {

namespace {

// The 64 bits of a word from bit 64 * kHalf on: the moves are scored half a word
// at a time, where a move's own bit in every word is then one shift of one half.
template <int kHalf, class B>
std::uint64_t HalfOf(B x) {
    if constexpr (kHalf == 0) return static_cast<std::uint64_t>(x);
    if constexpr (kHalf == 1 && sizeof(B) > 8) return static_cast<std::uint64_t>(x >> 64);
    return 0;
}

// The marks of a count's changes (see CountChangesOf) moved so that each is read
// at the left cell a of the move it scores.
template <class B>
struct MarksAt {
    B pairTwo;  // two more (fewer) for both cells
    B one;      // one more (one fewer: none) for the first cell alone
    B oneNext;  // the same for the second cell alone
};

// What a set gains when the cells above (below) the move, its first, second or
// both, join it; `at(w)` reads word w at the move's left cell.
template <class B, class At>
[[gnu::always_inline]] inline int GainOfAdding(const At& at, const MarksAt<B>& gains, bool first, bool second) {
    if (first && second) return at(gains.pairTwo) ? 2 : 1;
    if (first) return at(gains.one) ? 1 : 0;
    return second && at(gains.oneNext) ? 1 : 0;
}

// What our safe moves lose when the move covers its cells of them (`first`,
// `second`).
template <class B, class At>
[[gnu::always_inline]] inline int SafeLost(const At& at, const MarksAt<B>& costs, bool first, bool second) {
    if (first && second) return at(costs.pairTwo) ? 2 : 1;
    if (first) return at(costs.one) ? 0 : 1;
    return second && !at(costs.oneNext) ? 1 : 0;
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
    // The cells made ours lie on the lines above and below, those covered on the
    // move's own: each line's count changes on its own.
    const MarksAt<B> gainsAbove{Shl(mine.add.pairGainsTwo, c), Shl(mine.add.oneGains, c),
                                Shl(mine.add.oneGains, c - 1)};
    const MarksAt<B> gainsBelow{Shr(mine.add.pairGainsTwo, c), Shr(mine.add.oneGains, c),
                                Shr(mine.add.oneGains, c + 1)};
    const MarksAt<B> lost{mine.fill.pairCostsTwo, mine.fill.oneCostsNone, Shr(mine.fill.oneCostsNone, 1)};
    const B upSafeNext = Shr(upSafe, 1);
    const B downSafeNext = Shr(downSafe, 1);
    const B mySafeNext = Shr(mySafe, 1);
    const int* other = g.across[s].data();
    const int* place = g.place[s].data();
    int n = 0;
    // Every word of our view is read at the move's own left cell a, shifted there
    // once for all the moves: half a word at a time, lowest cell first.
    const auto scoreHalf = [&]<int kHalf>() __attribute__((always_inline)) {
        for (std::uint64_t m = HalfOf<kHalf>(anchors); m != 0; m &= m - 1) {
            const int i = std::countr_zero(m);
            const int a = 64 * kHalf + i;
            const auto at = [i](B w) { return ((HalfOf<kHalf>(w) >> i) & 1) != 0; };
            if (!at(contested)) {
                moves[n++] = Move{kLastScore + place[a], a};
                continue;
            }
            const int myLoss = at(myLossTwo) ? 2 : 1;
            const int opLoss = (Has(opLossNone, other[a]) ? 0 : 1) + (Has(opLossNone, other[a + 1]) ? 0 : 1);
            int score = opLoss - myLoss;
            if (at(changesSafe)) {
                score += GainOfAdding(at, gainsAbove, at(upSafe), at(upSafeNext)) +
                         GainOfAdding(at, gainsBelow, at(downSafe), at(downSafeNext)) -
                         SafeLost(at, lost, at(mySafe), at(mySafeNext));
            }
            // The opponent's lone cells lie on two of its lines.
            if (at(opBefore) && Has(theirs.add.oneGains, other[a - 1])) --score;
            if (at(opAfter) && Has(theirs.add.oneGains, other[a + 2])) --score;
            moves[n++] = Move{score * kScoreUnit + place[a], a};
        }
    };
    scoreHalf.template operator()<0>();
    if constexpr (sizeof(B) > 8) scoreHalf.template operator()<1>();
    return n;
}

namespace {

// A move's score, then its place in the list, the earlier first: no two moves
// share a key, and the key tells the place.
std::int64_t RankKey(const Move& m, int i) { return static_cast<std::int64_t>(m.score) * 256 + (255 - i); }
int PlaceOf(std::int64_t key) { return 255 - static_cast<int>(key & 255); }

// The keys of the K best moves, best first: each move's key sinks through them,
// each step a max and a min, no branch on the scores.
template <int K>
void KeysOfBest(const Move* moves, int n, std::int64_t* keys) {
    std::int64_t top[K];
    std::fill(top, top + K, INT64_MIN);
    for (int i = 0; i < n; ++i) {
        std::int64_t key = RankKey(moves[i], i);
        for (int j = 0; j < K; ++j) {
            const std::int64_t higher = std::max(top[j], key);
            key = std::min(top[j], key);
            top[j] = higher;
        }
    }
    std::copy(top, top + K, keys);
}

constexpr int kFewest = 8;  // up to this many best moves are found in one pass
using KeysOfBestFn = void (*)(const Move*, int, std::int64_t*);
constexpr KeysOfBestFn kKeysOfBest[kFewest + 1] = {nullptr,       KeysOfBest<1>, KeysOfBest<2>,
                                                   KeysOfBest<3>, KeysOfBest<4>, KeysOfBest<5>,
                                                   KeysOfBest<6>, KeysOfBest<7>, KeysOfBest<8>};

// The same for any k: each pass takes the highest key below the last one taken.
void KeysOfBestByPasses(const Move* moves, int n, int k, std::int64_t* keys) {
    std::int64_t last = INT64_MAX;
    for (int j = 0; j < k; ++j) {
        std::int64_t best = INT64_MIN;
        for (int i = 0; i < n; ++i) {
            const std::int64_t key = RankKey(moves[i], i);
            best = key < last && key > best ? key : best;
        }
        keys[j] = last = best;
    }
}

}  // namespace

// Moves the `k` highest scores to the front, highest first, the first of equal
// ones first; the others keep their order. Just what a full sort would put
// there, which is all a node that wins with one of them needs. The best are
// found in one pass with no branch on the scores, then the others close up
// behind them: k passes, each shifting the rest along, took 2.5 % of the
// instructions of a 9 x 9 search, and a pass inserting each move among the best
// so far mispredicted its branches for 5 % of the time of a 9 x 8 one.
void BringBestToFront(Move* moves, int n, int k) {
    k = std::min(k, n);
    if (k <= 0) return;
    constexpr int kMostMoves = kWordCells + 1;  // a free move besides those on the board
    static_assert(kMostMoves <= 256, "a move's place fits in its key");
    std::int64_t keys[kMostMoves];
    if (k <= kFewest)
        kKeysOfBest[k](moves, n, keys);
    else
        KeysOfBestByPasses(moves, n, k, keys);
    int taken[kMostMoves];
    Move front[kMostMoves];
    for (int j = 0; j < k; ++j) {
        taken[j] = PlaceOf(keys[j]);
        front[j] = moves[taken[j]];
    }
    // The stretch before the j-th place taken (in order) moves on by k - j.
    std::sort(taken, taken + k);
    for (int j = k - 1; j >= 0; --j) {
        const int from = j > 0 ? taken[j - 1] + 1 : 0;
        std::copy_backward(moves + from, moves + taken[j], moves + taken[j] + (k - j));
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
