#include "board_search.h"

#include <algorithm>
#include <bit>

#include "../stop_flag.h"
#include "counting_bounds.h"
#include "dominance.h"

namespace solver::detail {

namespace {

// How much work a stored result saved, for the table's choice of what to keep.
int WorkOf(std::uint64_t nodes) { return std::min(static_cast<int>(std::bit_width(nodes)), 63); }

}  // namespace

template <class B>
bool BoardSearch<B>::Solve(const State<B>& root, int side) {
    return side == 0 ? Node<Side::Computer>(root, 0) : Node<Side::Human>(root, 0);
}

template <class B>
bool BoardSearch<B>::Stopping() const {
    return tileblock::StopRequested(stop_) || tileblock::StopRequested(callerStop_) ||
           Overspent(budget_, kStopCheckMask + 1);
}

template <class B>
template <Side S>
bool BoardSearch<B>::Node(State<B> st, int ply) {
    constexpr Side O = Opponent(S);
    constexpr int s = SideIndex(S);
    constexpr int o = SideIndex(O);
    // Once aborted, every node returns at once without storing anything: a parent
    // checks `aborted_` after each child, before it could store its own result.
    if ((++nodes_ & kStopCheckMask) == 0) {
        if (Stopping())
            aborted_ = true;
        else if (busy_ != nullptr)
            CheckPath(ply);
    }
    // Likewise while unwinding to a position another thread has solved.
    if (aborted_ || unwindTo_ >= 0) return false;
    B safe[2];
    Normalize(st, safe);
    const int empty = Popcount(st.board[0]);
    const bool useTable = empty >= kTableMinEmpty;

    const Orient<B>& ox = g_.view[s];
    const Orient<B>& oy = g_.view[o];
    const B x = st.board[s];
    const B y = st.board[o];
    const int mine = S == Side::Computer ? st.reserve : -st.reserve;
    const int myFree = std::max(mine, 0);
    const int opFree = std::max(-mine, 0);
    const B anchors = Anchors(x, ox);
    if (anchors == 0 && myFree == 0) return false;

    // The counts of CountingVerdict. Most positions are children of a losing one,
    // decided by the race that proves a win; the table is not asked about those
    // (they are never stored), since a table line brought in from memory costs
    // about as much as that race. The race that proves a loss runs while the
    // line comes in.
    const CountingBounds<B> bounds(x, y, safe[s], safe[o], ox, oy, myFree, opFree);
    if (const int sure = bounds.SureVerdict(); sure != 0) return sure > 0;
    if (bounds.ClaimsWin()) return true;
    TableKey key;
    if (useTable) {
        key = KeyOf(st, s);
        table_.Prefetch(key);
    }
    if (bounds.ClaimsLose()) return false;
    bool known = false;
    if (useTable && table_.Probe(key, known)) return known;
    if (const int packed = bounds.PackingVerdictOf(myFree, opFree); packed != 0) return packed > 0;
    const std::uint64_t nodesBefore = nodes_;
    if (ply < kPathPlies) {
        path_[ply] = key;
        pathKeyed_ = useTable ? pathKeyed_ | std::uint64_t{1} << ply : pathKeyed_ & ~(std::uint64_t{1} << ply);
    }

    // Move ordering: by what a move changes in the counts of both sides (see
    // ScoreMoves), moves on cells the opponent cannot reach late, a free move last.
    // Moves that another one does at least as well as are left out, and so is the
    // free move when a move on the board does as well (see DominatedMoves).
    Move moves[kBits<B> + 1];
    const B myStarts = RunStarts(x, ox);
    const B myEnds = RunEnds(x, ox);
    const B kept = anchors & ~DominatedMoves(x, safe[s], anchors, myStarts, myEnds, ox, myFree > 0);
    int n = ScoreMoves<B, S>(g_, x, y, kept, myStarts, myEnds, safe[s], safe[o], moves);
    int count = n;
    if (myFree > 0 && AsGoodAsFreeMove(safe[s], kept, myStarts, myEnds) == 0) {
        moves[count++] = Move{0, -1};
    }
    bool win = false;
    int winner = -1;
    if (empty >= kLookAheadMinEmpty) {
        BringBestToFront(moves, n, kLookAheadMoves);
        win = LookAhead<S>(st, moves, n, count, winner);
    }
    // Most nodes that win do so with their best move: the rest is sorted only
    // when that one fails.
    if (!win) BringBestToFront(moves, n);
    const bool share = busy_ != nullptr && ply < kBusyPlies && empty >= kBusyMinEmpty;
    int deferred[kBits<B> + 1];
    int nDeferred = 0;
    for (int pass = 0; pass < 2 && !win; ++pass) {
        const int tried = pass == 0 ? count : nDeferred;
        for (int i = 0; i < tried; ++i) {
            if (pass == 0 && i == 1) SortByScore(moves + 1, n - 1);
            const int index = pass == 0 ? i : deferred[i];
            const int a = moves[index].anchor;
            const State<B> child = Play<S>(st, a);
            std::uint64_t h = 0;
            bool entered = false;
            // The first move is searched by every thread (at a node that wins it is
            // usually the only one searched); the others are shared out.
            if (share && pass == 0 && i > 0) {
                h = QuickHash(child, o);
                if (busy_->Busy(h)) {
                    deferred[nDeferred++] = index;
                    continue;
                }
                entered = busy_->Enter(h);
            }
            const bool opponentWins = Node<O>(child, ply + 1);
            if (entered) busy_->Leave(h);
            if (aborted_) return false;
            if (unwindTo_ >= 0) {
                if (unwindTo_ < ply) return false;
                unwindTo_ = -1;  // this is the position solved elsewhere
                if (table_.Probe(key, known)) return known;
                --i;  // pushed out of the table since: this move is searched again
                continue;
            }
            if (!opponentWins) {
                win = true;
                winner = a;
                break;
            }
        }
    }
    if (useTable) table_.Store(key, win, WorkOf(nodes_ - nodesBefore));
    return win;
}

// Takes off the board every line only one player can fill: see docs/solver.md, "Free moves".
template <class B>
void BoardSearch<B>::Normalize(State<B>& st, B safe[2]) const {
    const Orient<B>& oh = g_.view[0];
    const Orient<B>& ov = g_.view[1];
    safe[0] = SafeCells(st.board[0], oh);
    safe[1] = SafeCells(st.board[1], ov);
    const B lineH = WholeRunsInside(st.board[0], safe[0], oh);
    const B lineV = WholeRunsInside(st.board[1], safe[1], ov);
    if ((lineH | lineV) == 0) return;
    // A line that only one player can enter has no empty neighbour off its own
    // line, so taking it off changes nothing else: one pass is enough.
    st.reserve += Pairs(lineH, oh) - Pairs(lineV, ov);
    for (B m = lineH; m != 0; m &= m - 1) st.Fill(g_.cell[LowestBit(m)]);
    for (B m = lineV; m != 0; m &= m - 1) st.Fill(g_.cell[g_.real[1][LowestBit(m)]]);
    safe[0] &= st.board[0];
    safe[1] &= st.board[1];
}

template <class B>
TableKey BoardSearch<B>::KeyOf(const State<B>& st, int side) const {
    // The two mirror images that keep each side's direction, and their product,
    // give the same game: the smallest of the four words names the position.
    B canon = st.board[0];
    for (int k = 2; k < 5; ++k) canon = std::min(canon, st.board[k]);
    std::uint64_t high = 0;
    if constexpr (kBits < B >> 64) high = static_cast<std::uint64_t>(canon >> 64);
    return TableKey::Make(static_cast<std::uint64_t>(canon), high, g_.h, g_.w, side, st.reserve);
}

template <class B>
std::uint64_t BoardSearch<B>::QuickHash(const State<B>& st, int side) {
    std::uint64_t h = static_cast<std::uint64_t>(st.board[0]);
    if constexpr (kBits < B >> 64) h ^= static_cast<std::uint64_t>(st.board[0] >> 64) * 0x9e3779b97f4a7c15ULL;
    h ^= static_cast<std::uint64_t>(st.reserve + 1000) * 0xbf58476d1ce4e5b9ULL + static_cast<std::uint64_t>(side);
    h ^= h >> 31;
    h *= 0x94d049bb133111ebULL;
    h ^= h >> 29;
    return h | 1;
}

template <class B>
template <Side S>
State<B> BoardSearch<B>::Play(const State<B>& st, int anchor) const {
    State<B> child = st;
    if (anchor >= 0)
        child.Fill(g_.move[SideIndex(S)][anchor]);
    else
        child.reserve += S == Side::Computer ? -1 : 1;
    return child;
}

// A position that wins usually does so with the first move tried, but quite
// often another of the first few leads to a position that the table already
// knows to be lost for the opponent (the same cells reached in another order):
// that move wins with no search at all. So the children of the first
// kLookAheadMoves of `moves` (the best ones first, `count` of them, the first
// `n` on the board) are looked up, their buckets fetched together. Returns
// true, with that move in `winner`, if one is known lost for the opponent.
// Otherwise the moves whose child is known won by the opponent are dropped, as
// their search would only find that again, and `n` and `count` are updated.
template <class B>
template <Side S>
bool BoardSearch<B>::LookAhead(const State<B>& st, Move* moves, int& n, int& count, int& winner) {
    constexpr int o = SideIndex(Opponent(S));
    const int looked = std::min(count, kLookAheadMoves);
    TableKey keys[kLookAheadMoves];
    bool stored[kLookAheadMoves];
    for (int i = 0; i < looked; ++i) {
        State<B> child = Play<S>(st, moves[i].anchor);
        B safe[2];
        Normalize(child, safe);
        stored[i] = Popcount(child.board[0]) >= kTableMinEmpty;
        if (stored[i]) {
            keys[i] = KeyOf(child, o);
            table_.Prefetch(keys[i]);
        }
    }
    int kept = 0;
    int keptOnBoard = 0;
    for (int i = 0; i < count; ++i) {
        bool opponentWins = false;
        if (i < looked && stored[i] && table_.Probe(keys[i], opponentWins)) {
            if (!opponentWins) {
                winner = moves[i].anchor;
                return true;
            }
            continue;
        }
        if (i < n) ++keptOnBoard;
        moves[kept++] = moves[i];
    }
    n = keptOnBoard;
    count = kept;
    return false;
}

// Another thread may solve a position on this thread's path while it is still
// busy below it (both search the first move of a position, and a move put off
// for another thread comes back). Now and then the positions on the path, from
// the root, are looked up: the first one the table knows is where this search
// unwinds to, every position below it returning at once without a result, like
// a stopped search. The closest few are left: what remains of them is small.
template <class B>
void BoardSearch<B>::CheckPath(int ply) {
    constexpr int kNearest = 4;
    const int deepest = std::min(ply - kNearest, kPathPlies);
    for (int p = 0; p < deepest; ++p) {
        bool known = false;
        if ((pathKeyed_ >> p & 1) != 0 && table_.Probe(path_[p], known)) {
            unwindTo_ = p;
            return;
        }
    }
}

template class BoardSearch<std::uint64_t>;
template class BoardSearch<U128>;

}  // namespace solver::detail
