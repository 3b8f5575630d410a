// The fast search: boards of at most 128 cells held in one 64- or 128-bit word.
//
// A position is the set of empty cells plus an integer: free moves set aside for
// one player (positive for the horizontal player, negative for the vertical one).
// A free move stands for a line of cells that only that player can ever fill; such
// a line is taken off the board and counted instead (see Normalize). Such lines are
// whole parts of the game's sum, each worth floor(length / 2) moves to their owner:
// together an integer, in which any move leaves one less, so a single "use a free
// move" stands for all of them, and one player's free moves cancel the other's.
// The outcome is searched as an AND/OR tree: the side to move wins when one of its
// moves leaves the other side, now to move, losing. Every stored result is exact.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <vector>

#include "bitboard.h"
#include "packing_bound.h"
#include "transposition_table.h"

namespace solver::detail {

// The cells of an h x w board in the five words a position keeps: the board as it
// is (the horizontal player's view), transposed (the vertical player's view), and
// the board mirrored left-right, top-bottom and both, for the table's symmetry.
template <class B>
struct Geometry {
    int h = 0;
    int w = 0;
    Orient<B> view[2];
    std::vector<std::array<B, 5>> cell;     // by cell index r * w + c
    std::vector<std::array<B, 5>> move[2];  // by left cell in the view of the side that plays it
    std::vector<int> real[2];               // view bit -> cell index
    std::vector<int> across[2];             // view bit -> bit of the same cell in the other view
    std::vector<int> place[2];              // view bit -> rank of a move with that left cell (see PlaceRank)

    Geometry(int rows, int cols) : h(rows), w(cols) {
        view[0] = Orient<B>::Make(h, w);
        view[1] = Orient<B>::Make(w, h);
        const int n = h * w;
        cell.resize(n);
        real[0].resize(n);
        real[1].resize(n);
        across[0].resize(n);
        across[1].resize(n);
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                const int i = r * w + c;
                cell[i] = {Bit<B>(i), Bit<B>(c * h + r), Bit<B>(r * w + (w - 1 - c)), Bit<B>((h - 1 - r) * w + c),
                           Bit<B>((h - 1 - r) * w + (w - 1 - c))};
                real[0][i] = i;
                real[1][c * h + r] = i;
                across[0][i] = c * h + r;
                across[1][c * h + r] = i;
            }
        }
        for (int v = 0; v < 2; ++v) {
            place[v].resize(n);
            for (int b = 0; b < n; ++b) place[v][b] = PlaceRank(view[v], b / view[v].cols, b % view[v].cols);
        }
        move[0].assign(n, {});
        move[1].assign(n, {});
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                const int i = r * w + c;
                if (c + 1 < w) move[0][i] = Union(cell[i], cell[i + 1]);
                if (r + 1 < h) move[1][c * h + r] = Union(cell[i], cell[i + w]);
            }
        }
    }

    // Among moves the counts rank alike, which to try first: those on the second
    // line from an edge, then the fourth and so on, their left cell an even number
    // of cells from the nearer end of the line; then those lines' other moves; then
    // the third, fifth... lines; the edge lines last; nearer the edges first within
    // each group. A move and its mirror images rank alike, so that the winner tends
    // to answer mirrored positions with mirrored moves, and the positions of the
    // proof meet again in the table as mirror images of one another (the first
    // answer to the opening is often the opening's own mirror image).
    static int PlaceRank(const Orient<B>& o, int r, int c) {
        if (c + 1 >= o.cols) return 0;
        const int line = std::min(r, o.rows - 1 - r);
        const int along = std::min(c, o.cols - 2 - c);
        const int group = line == 0 ? 4 : (line % 2 == 1 ? 0 : 2) + along % 2;
        constexpr int kSpan = 128;  // more than any line or distance
        return 5 * kSpan * kSpan - (group * kSpan * kSpan + line * kSpan + along);
    }

private:
    static std::array<B, 5> Union(const std::array<B, 5>& a, const std::array<B, 5>& b) {
        std::array<B, 5> u;
        for (int k = 0; k < 5; ++k) u[k] = a[k] | b[k];
        return u;
    }
};

// What the counts alone tell about the side to move, which plays along the lines
// of `ox` on the empty cells `x` (the same cells seen by the opponent are `y`, along
// the lines of `oy`); `safeX` and `safeY` are the cells the other side can never
// reach, and `myFree`, `opFree` the free moves. CountingVerdict sums them up: +1 it
// wins, -1 it loses, 0 unknown; the search asks the questions one by one.
//
// `opMax` bounds the moves the opponent can ever make (its largest set of disjoint
// dominoes; our moves only take cells away), and `mySafe` counts moves of ours on
// cells it can never reach, disjoint from each other, so we can make them whatever
// happens. Moving first, we survive the opponent's last possible move when
// mySafe > opMax; symmetrically the opponent, moving second, answers every move we
// can ever make when opSafe >= myMax. Then the same with what each side wins in the
// race for options, contested dominoes and pockets (see CountClaims): we claim first,
// the opponent second.
template <class B>
class CountingBounds {
public:
    CountingBounds(B x, B y, B safeX, B safeY, const Orient<B>& ox, const Orient<B>& oy, int myFree, int opFree)
        : x_(x), y_(y), safeX_(safeX), safeY_(safeY), ox_(ox), oy_(oy) {
        myMax_ = Pairs(x, ox) + myFree;
        opMax_ = Pairs(y, oy) + opFree;
        mySafe_ = Pairs(safeX, ox) + myFree;
        opSafe_ = Pairs(safeY, oy) + opFree;
    }
    // From the sure moves alone: +1 we win, -1 we lose, 0 unknown.
    int SureVerdict() const { return mySafe_ > opMax_ ? 1 : opSafe_ >= myMax_ ? -1 : 0; }
    // The packings of both views (see PackingVerdict): +1 we win, -1 we lose, 0 unknown.
    int PackingVerdictOf(int myFree, int opFree) const {
        return PackingVerdict(x_, y_, ox_, oy_, mySafe_ - myFree, opSafe_ - opFree, myMax_ - myFree, opMax_ - opFree,
                              myFree, opFree);
    }
    // With the race for claims: we win claiming first; we lose with the opponent claiming second.
    bool ClaimsWin() const { return mySafe_ + CountClaims(x_, safeX_, ox_, opMax_ - mySafe_ + 1).first > opMax_; }
    bool ClaimsLose() const {
        return opSafe_ + CountClaims(y_, safeY_, oy_, 1 << 20, myMax_ - opSafe_).second >= myMax_;
    }

private:
    B x_, y_, safeX_, safeY_;
    const Orient<B>& ox_;
    const Orient<B>& oy_;
    int myMax_ = 0, opMax_ = 0, mySafe_ = 0, opSafe_ = 0;
};

template <class B>
int CountingVerdict(B x, B y, B safeX, B safeY, const Orient<B>& ox, const Orient<B>& oy, int myFree, int opFree) {
    const CountingBounds<B> bounds(x, y, safeX, safeY, ox, oy, myFree, opFree);
    if (const int sure = bounds.SureVerdict(); sure != 0) return sure;
    if (bounds.ClaimsWin()) return 1;
    if (bounds.ClaimsLose()) return -1;
    return 0;
}

// The moves among `anchors` (left cells of our dominoes) that another of our moves
// does at least as well as, so that only the other one is searched; `safe` holds
// our cells the opponent can never reach, `starts` and `ends` the first and last
// cells of the runs of our empty cells. Two facts about a position E and a cell u,
// whoever is to move, both shown by playing the same strategy in the two positions:
//  (a) if no domino of ours can ever cover u (its neighbours along our lines are
//      filled), E without u is at least as good for us as E: our moves never used
//      u, and the opponent has no move there that it lacks in E;
//  (b) if no domino of the opponent can ever cover u, E is at least as good for us
//      as E without u: its moves never use u, and ours there are moves in E too.
// Take the last three cells a, b, c of one of our runs, a being a cell the
// opponent can never reach. Playing ab leaves c, which we can then never use:
// by (a) that is no better than having c filled too; playing bc leaves a, which
// the opponent can never use: by (b) that is no worse than having a filled too.
// Both compare with the same position (a, b and c filled), so bc does at least
// as well as ab. Mirrored, at the start of a run ending in such a cell c, ab does
// at least as well as bc. A run of just three cells, safe at both ends, would drop
// both of its moves: there only the first rule is used.
// Free moves give a second yardstick (E + 1 is E with one more free move for us):
//  (c) if both cells of our domino d are safe, E is at least as good as (E - d) + 1:
//      in E we follow a strategy of (E - d) + 1 and play d for its free move; the
//      opponent never covers d, and the strategy never uses its cells;
//  (d) for a move m at the end of a run (see AsGoodAsFreeMove), (E - m) + 1 is at
//      least as good as E: following a strategy of E, the one domino of ours that
//      covers a cell of m there (they all share a cell) is replaced by the free
//      move, and the cell it also covers is safe, so the opponent never misses it.
// So a safe domino d does no better than a free move ((E - d) is at most E - 1),
// which does no better than such a move m (E - m is at least E - 1): with a free
// move, every safe domino is left out; with such a move m, the free move and every
// safe domino but (if m is one) m.
// Together they compare two moves m1 and m2 of ours on neighbouring lines, where
// every empty cell across the lines from m1 is a cell of m2 (m2 lies against m1,
// straight or shifted by one), and m2 stands in for a free move once m1 is played:
// by (d), E - m1 is at most (E - m1 - m2) + 1; by (c), with m1 safe once m2 is
// played, that is at most E - m2. So m1 is left out for m2. No rule above leaves
// out such an m2: a cell of it lies across from an empty cell of m1, so it is no
// safe domino; and the two rules along the runs need an empty cell past the end of
// the move away from its safe cell, which for m2 (safe at most in the cell that is
// not across from m1, when shifted) is the cell across from m1's other cell: filled.
// When m2 is left out for a third move by this rule too, that one lies on an
// earlier line or is not left out, so the moves kept in place of one another never
// go round in a circle.
template <class B>
B DominatedMoves(B x, B safe, B anchors, B starts, B ends, const Orient<B>& o, bool freeMove = false);

// Our moves (among `anchors`) that are at least as good as using a free move: the
// last two cells of a run whose cell before is safe or not there, and the mirror
// image. Our dominoes that cover a cell of such a move all share its inner cell.
template <class B>
B AsGoodAsFreeMove(B safe, B anchors, B starts, B ends) {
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

template <class B>
struct State {
    B board[5] = {};  // empty cells, in the five words of Geometry
    int reserve = 0;  // free moves: > 0 the horizontal player's, < 0 the vertical player's

    void Fill(const std::array<B, 5>& bits) {
        for (int k = 0; k < 5; ++k) board[k] &= ~bits[k];
    }

    static State FromEmpty(const Geometry<B>& g, const std::vector<std::uint8_t>& empty, int reserve) {
        State s;
        for (int i = 0; i < g.h * g.w; ++i) {
            if (empty[i] == 0) continue;
            for (int k = 0; k < 5; ++k) s.board[k] |= g.cell[i][k];
        }
        s.reserve = reserve;
        return s;
    }
};

// Positions that some thread is searching right now, so that another thread
// searches a different move first and comes back to this one later, by when the
// table usually knows it. Only a hint: a clash of two positions on one slot just
// loses the hint.
class BusyTable {
public:
    BusyTable() {
        for (auto& s : slots_) s.store(0, std::memory_order_relaxed);
    }
    bool Busy(std::uint64_t h) const { return slots_[h & kMask].load(std::memory_order_relaxed) == h; }
    bool Enter(std::uint64_t h) {
        std::uint64_t expected = 0;
        return slots_[h & kMask].compare_exchange_strong(expected, h, std::memory_order_relaxed);
    }
    void Leave(std::uint64_t h) {
        std::uint64_t expected = h;
        slots_[h & kMask].compare_exchange_strong(expected, 0, std::memory_order_relaxed);
    }

private:
    static constexpr std::uint64_t kMask = 4095;
    std::array<std::atomic<std::uint64_t>, kMask + 1> slots_;
};

template <class B>
class BoardSearch {
public:
    // `busy` is null when this is the only thread. The search gives up soon after
    // either `stop` or `callerStop` (each may be null) turns true; it then stores
    // nothing more in the table.
    BoardSearch(const Geometry<B>& g, TranspositionTable& table, BusyTable* busy, const std::atomic<bool>* stop,
                const std::atomic<bool>* callerStop = nullptr)
        : g_(g), table_(table), busy_(busy), stop_(stop), callerStop_(callerStop) {}

    // Does `side` (0 horizontal, 1 vertical), to move, win? Meaningless once Aborted().
    bool Solve(const State<B>& root, int side) { return side == 0 ? Node<0>(root, 0) : Node<1>(root, 0); }

    bool Aborted() const { return aborted_; }
    std::uint64_t Nodes() const { return nodes_; }

private:
    struct Move {
        int score;
        int anchor;  // -1: use a free move
    };
    // A move's score counts in these, above its place rank (Geometry::PlaceRank).
    static constexpr int kScoreUnit = 1 << 18;
    // The score of moves on cells the opponent can never reach; a free move scores
    // below them all.
    static constexpr int kLastScore = -100 * kScoreUnit;

    // Searches of at least this many empty cells, near the root, tell other threads about themselves.
    static constexpr int kBusyPlies = 12;
    static constexpr int kBusyMinEmpty = 22;
    // Smaller positions are searched again rather than looked up: cheaper than a
    // cache miss.
    static constexpr int kTableMinEmpty = 10;
    // At positions of at least this many empty cells, the children of the first
    // moves to be tried are looked up in the table before any is searched (see
    // LookAhead).
    static constexpr int kLookAheadMinEmpty = 20;
    static constexpr int kLookAheadMoves = 4;
    // The stop flags are read once every this many positions (plus one).
    static constexpr std::uint64_t kStopCheckMask = 1023;

    bool StopRequested() const {
        return (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) ||
               (callerStop_ != nullptr && callerStop_->load(std::memory_order_relaxed));
    }

    template <int S>
    bool Node(State<B> st, int ply);

    // Takes off the board every maximal line of cells that only one player can ever
    // fill, adding its floor(length / 2) free moves to that player's reserve. Returns
    // the cells each player alone can fill that remain ([0] in the horizontal view,
    // [1] in the vertical one).
    void Normalize(State<B>& st, B safe[2]) const {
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

    TableKey KeyOf(const State<B>& st, int side) const {
        // The two mirror images that keep each side's direction, and their product,
        // give the same game: the smallest of the four words names the position.
        B canon = st.board[0];
        for (int k = 2; k < 5; ++k) canon = std::min(canon, st.board[k]);
        std::uint64_t high = 0;
        if constexpr (kBits<B> > 64) high = static_cast<std::uint64_t>(canon >> 64);
        return TableKey::Make(static_cast<std::uint64_t>(canon), high, g_.h, g_.w, side, st.reserve);
    }

    static std::uint64_t QuickHash(const State<B>& st, int side) {
        std::uint64_t h = static_cast<std::uint64_t>(st.board[0]);
        if constexpr (kBits<B> > 64) h ^= static_cast<std::uint64_t>(st.board[0] >> 64) * 0x9e3779b97f4a7c15ULL;
        h ^= static_cast<std::uint64_t>(st.reserve + 1000) * 0xbf58476d1ce4e5b9ULL + static_cast<std::uint64_t>(side);
        h ^= h >> 31;
        h *= 0x94d049bb133111ebULL;
        h ^= h >> 29;
        return h | 1;
    }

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
    template <int S>
    int ScoreMoves(B x, B y, B anchors, B myStarts, B myEnds, B mySafe, B opSafe, Move* moves) const {
        const Orient<B>& ox = g_.view[S];
        const Orient<B>& oy = g_.view[1 - S];
        const int c = ox.cols;
        const B above = Shl(x, c);
        const B below = Shr(x, c);
        // Bit a: a or a + 1 has an empty neighbour across the lines.
        const B across = above | below;
        const B contested = across | Shr(across, 1);
        // Bit a: the cell above (below) a is empty and becomes ours alone once a is filled.
        const B upSafe = Shl(x & ~above, c);
        const B downSafe = Shr(x & ~below, c);
        // Bit a: the cell before a (after a + 1) is the first (last) of the run and
        // becomes the opponent's alone once the move is played.
        const B opBefore = Shl(myStarts, 1) & ox.notFirst;
        const B opAfter = Shr(myEnds, 2) & Shr(ox.notLast, 1);
        const B myLeft = RunLeftCells(x, ox);
        const B opLeft = RunLeftCells(y, oy);
        const B opEnds = RunEnds(y, oy);
        const int mySafePairs = Pairs(mySafe, ox);
        const int opSafePairs = Pairs(opSafe, oy);
        const int* other = g_.across[S].data();
        const int* place = g_.place[S].data();
        int n = 0;
        for (B m = anchors; m != 0; m &= m - 1) {
            const int a = LowestBit(m);
            if (!Has(contested, a)) {
                moves[n++] = Move{kLastScore + place[a], a};
                continue;
            }
            const int myLoss = PairsLost(myLeft, myEnds, a, 2);
            const int opLoss = PairsLost(opLeft, opEnds, other[a], 1) + PairsLost(opLeft, opEnds, other[a + 1], 1);
            int score = opLoss - myLoss;
            const B cells = Bit<B>(a) | Bit<B>(a + 1);
            const B made = Shr(upSafe & cells, c) | Shl(downSafe & cells, c);
            if ((made | (mySafe & cells)) != 0) score += Pairs((mySafe & ~cells) | made, ox) - mySafePairs;
            if (Has(opBefore | opAfter, a)) {
                B opMade = opSafe;
                if (Has(opBefore, a)) opMade |= Bit<B>(other[a - 1]);
                if (Has(opAfter, a)) opMade |= Bit<B>(other[a + 2]);
                score -= Pairs(opMade, oy) - opSafePairs;
            }
            moves[n++] = Move{score * kScoreUnit + place[a], a};
        }
        return n;
    }

    // The position after side S plays `anchor` (-1: uses a free move).
    template <int S>
    State<B> Play(const State<B>& st, int anchor) const {
        State<B> child = st;
        if (anchor >= 0) child.Fill(g_.move[S][anchor]);
        else child.reserve += S == 0 ? -1 : 1;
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
    template <int S>
    bool LookAhead(const State<B>& st, Move* moves, int& n, int& count, int& winner) {
        constexpr int O = 1 - S;
        const int looked = std::min(count, kLookAheadMoves);
        TableKey keys[kLookAheadMoves];
        bool stored[kLookAheadMoves];
        for (int i = 0; i < looked; ++i) {
            State<B> child = Play<S>(st, moves[i].anchor);
            B safe[2];
            Normalize(child, safe);
            stored[i] = Popcount(child.board[0]) >= kTableMinEmpty;
            if (stored[i]) {
                keys[i] = KeyOf(child, O);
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

    // Moves the `k` highest scores to the front, highest first, the first of equal
    // ones first; the others keep their order. Just what a full sort would put
    // there, which is all a node that wins with one of them needs.
    static void BringBestToFront(Move* moves, int n, int k = 1) {
        for (int j = 0; j < std::min(k, n); ++j) {
            int best = j;
            for (int i = j + 1; i < n; ++i) {
                if (moves[i].score > moves[best].score) best = i;
            }
            const Move m = moves[best];
            for (int i = best; i > j; --i) moves[i] = moves[i - 1];
            moves[j] = m;
        }
    }

    // Highest score first; equal scores keep their order.
    static void SortByScore(Move* moves, int n) {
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

    // Another thread may solve a position on this thread's path while it is still
    // busy below it (both search the first move of a position, and a move put off
    // for another thread comes back). Now and then the positions on the path, from
    // the root, are looked up: the first one the table knows is where this search
    // unwinds to, every position below it returning at once without a result, like
    // a stopped search. The closest few are left: what remains of them is small.
    void CheckPath(int ply) {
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

    static int WorkOf(std::uint64_t nodes) { return std::min(static_cast<int>(std::bit_width(nodes)), 63); }

    const Geometry<B>& g_;
    TranspositionTable& table_;
    BusyTable* busy_;
    const std::atomic<bool>* stop_;
    const std::atomic<bool>* callerStop_;
    std::uint64_t nodes_ = 0;
    bool aborted_ = false;
    // The keys of the positions being searched at each ply of the path from the
    // root, where bit p of `pathKeyed_` is set (positions the table keeps).
    static constexpr int kPathPlies = 64;
    std::array<TableKey, kPathPlies> path_{};
    std::uint64_t pathKeyed_ = 0;
    int unwindTo_ = -1;  // >= 0: the ply of a position on the path solved elsewhere
};

template <class B>
template <int S>
bool BoardSearch<B>::Node(State<B> st, int ply) {
    constexpr int O = 1 - S;
    // Once aborted, every node returns at once without storing anything: a parent
    // checks `aborted_` after each child, before it could store its own result.
    if ((++nodes_ & kStopCheckMask) == 0) {
        if (StopRequested()) aborted_ = true;
        else if (busy_ != nullptr) CheckPath(ply);
    }
    // Likewise while unwinding to a position another thread has solved.
    if (aborted_ || unwindTo_ >= 0) return false;
    B safe[2];
    Normalize(st, safe);
    const int empty = Popcount(st.board[0]);
    const bool useTable = empty >= kTableMinEmpty;

    const Orient<B>& ox = g_.view[S];
    const Orient<B>& oy = g_.view[O];
    const B x = st.board[S];
    const B y = st.board[O];
    const int mine = S == 0 ? st.reserve : -st.reserve;
    const int myFree = std::max(mine, 0);
    const int opFree = std::max(-mine, 0);
    const B anchors = Anchors(x, ox);
    if (anchors == 0 && myFree == 0) return false;

    // The counts of CountingVerdict. Most positions are children of a losing one,
    // decided by the race that proves a win; the table is not asked about those
    // (they are never stored), since a table line brought in from memory costs
    // about as much as that race. The race that proves a loss runs while the
    // line comes in.
    const CountingBounds<B> bounds(x, y, safe[S], safe[O], ox, oy, myFree, opFree);
    if (const int sure = bounds.SureVerdict(); sure != 0) return sure > 0;
    if (bounds.ClaimsWin()) return true;
    TableKey key;
    if (useTable) {
        key = KeyOf(st, S);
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
    const B kept = anchors & ~DominatedMoves(x, safe[S], anchors, myStarts, myEnds, ox, myFree > 0);
    int n = ScoreMoves<S>(x, y, kept, myStarts, myEnds, safe[S], safe[O], moves);
    int count = n;
    if (myFree > 0 && AsGoodAsFreeMove(safe[S], kept, myStarts, myEnds) == 0) {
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
                h = QuickHash(child, O);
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

}  // namespace solver::detail
