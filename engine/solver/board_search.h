// The fast search: boards of at most 128 cells held in one 64- or 128-bit word.
//
// A position is the set of empty cells plus an integer: free moves set aside for
// one player (positive for the horizontal player, negative for the vertical one),
// each standing for a line of cells only that player can ever fill (see
// docs/solver.md, "Free moves"). The outcome is searched as an AND/OR tree: the side
// to move wins when one of its moves leaves the other side, now to move, losing.
// Every stored result is exact.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "busy_table.h"
#include "counting_bounds.h"
#include "geometry.h"
#include "move_order.h"
#include "node_budget.h"
#include "regions.h"
#include "transposition_table.h"

namespace solver::detail {

template <class B>
class BoardSearch {
public:
    // `busy` is null when this is the only thread. The search gives up soon after
    // either `stop` or `callerStop` (each may be null) turns true; it then stores
    // nothing more in the table.
    BoardSearch(const Geometry<B>& g, TranspositionTable& table, BusyTable* busy, const std::atomic<bool>* stop,
                const std::atomic<bool>* callerStop = nullptr)
        : g_(g),
          table_(table),
          busy_(busy),
          stop_(stop),
          callerStop_(callerStop),
          regionValues_(ThreadRegionValues(kRegionsMostEntries)) {}

    // The search also gives up once `budget` (null: none) is used up.
    void SetBudget(NodeBudget* budget) { budget_ = budget; }

    // Does `side`, to move, win? Meaningless once Aborted().
    bool Solve(const State<B>& root, Side side);

    bool Aborted() const { return aborted_; }
    std::uint64_t Nodes() const { return nodes_; }

private:
    // Searches of at least this many empty cells, near the root, tell other threads about themselves.
    static constexpr int kBusyPlies = 12;
    static constexpr int kBusyMinEmpty = 22;
    // Smaller positions are searched again rather than looked up: cheaper than a
    // cache miss.
    static constexpr int kTableMinEmpty = 10;
    // At positions of at least this many empty cells, the children of the first
    // moves to be tried are looked up in the table and judged by the counts before
    // any is searched (see LookAhead).
    static constexpr int kLookAheadMinEmpty = 20;
    static constexpr int kLookAheadMoves = 5;
    // Once a child is kept, the rest of the first few are judged the cheap way
    // only where the position's own race that proves a win fell short by fewer
    // claimed moves than this (see docs/solver.md, "Children judged before any
    // is searched").
    static constexpr int kCheapJudgementMostShort = 2;
    // From this many empty cells on, the children after those judged first are
    // looked up in the table (below, the look-ups cost more time than they save).
    static constexpr int kLookUpMinEmpty = 45;
    // The entries the region values of one thread may keep (each up to some
    // hundred bytes): some tens of MB.
    static constexpr std::size_t kRegionsMostEntries = std::size_t{1} << 19;
    // The stop flags are read once every this many positions (plus one).
    static constexpr std::uint64_t kStopCheckMask = 1023;

    // The position as the side to move sees it, after Normalize: its empty cells
    // (`x` in its own view, `y` in the opponent's), the cells each side alone can
    // fill, and the free moves of each.
    struct Seen {
        B x, y;
        B safeX, safeY;
        int myFree, opFree;
        int empty;
        SureCounts counts;  // of the side to move (see CountingBounds)
        int opFirst = -1;   // the opponent's claims, claiming first, once a judgement counted them
        int winShort = 0;   // how far the race that proves a win fell short, once it ran
    };
    // What a search of the moves found: `store` is false when it was cut short
    // (stopped, unwound, or answered from the table) and its answer must not be kept.
    struct Found {
        bool win;
        bool store;
    };

    // `touched`: the cells next to the last move (every cell at the root).
    template <Side S>
    bool Node(State<B> st, int ply, B touched);
    // The part of Node after every verdict failed: the moves tried, the result stored.
    template <Side S>
    bool Expand(const State<B>& st, const Seen& v, int ply, const TableKey* key);
    // Counts this position; true when the search must return at once (stopped, or
    // unwinding to a position another thread has solved).
    [[gnu::always_inline]] inline bool Interrupted(int ply);
    template <Side S>
    Seen SeenBy(const State<B>& st, const B safe[2]) const;
    // What the regions told (see FoldRegions).
    struct Folded {
        bool decided = false;  // every region was valued: `win` is the answer
        bool win = false;
        bool changed = false;  // cells were taken off the board
    };
    template <Side S>
    CountingBounds<B> BoundsOf(const Seen& v) const;
    // The verdicts of the sure moves and the race that proves a win, from the
    // position's counts; how far the race fell short goes to `v`.
    std::optional<bool> QuickVerdict(const CountingBounds<B>& bounds, Seen& v) const;
    // The verdicts of the table (when it keeps the position, `key` is not null
    // and is filled in) and the packings.
    template <Side S>
    std::optional<bool> LateVerdict(const State<B>& st, const Seen& v, const CountingBounds<B>& bounds, TableKey* key);
    // Folds the small regions that are integers into the free moves, and decides
    // the position when every region is small (see board_search.cpp).
    template <Side S>
    Folded FoldRegions(State<B>& st, B touched) const;
    template <Side S>
    [[gnu::always_inline]] inline B Touched(int anchor) const;
    // The moves worth trying, scored, a free move last (`n` of them on the board); returns how many.
    template <Side S>
    int MovesToTry(const Seen& v, Move* moves, int& n) const;
    // Tries the moves in order, sharing them out with other threads near the root.
    template <Side S>
    Found SearchMoves(const State<B>& st, const Seen& v, Move* moves, int n, int count, int ply, const TableKey* key);
    // Keeps the keys of the positions on the path for CheckPath.
    void NotePath(int ply, const TableKey* key);

    // Takes off the board every maximal line of cells that only one player can ever
    // fill, adding its floor(length / 2) free moves to that player's reserve. Returns
    // the cells each player alone can fill that remain ([0] in the horizontal view,
    // [1] in the vertical one).
    void Normalize(State<B>& st, B safe[2]) const;
    // The table's name for the position: the same for its mirror images.
    [[gnu::always_inline]] inline TableKey KeyOf(const State<B>& st, Side side) const;
    // A cheap hash for the busy table.
    static std::uint64_t QuickHash(const State<B>& st, Side side);
    // The position after side S plays `anchor` (-1: uses a free move).
    template <Side S>
    State<B> Play(const State<B>& st, int anchor) const;
    // A child of the position, folded as its own search would fold it, and its
    // name in the table (fetched), if it is kept there.
    struct Child {
        State<B> st;
        B safe[2];
        TableKey key;
        bool stored;
        int verdict;  // +1 won by its side to move, -1 lost, 0 not known
        int anchor;   // the move that leads to it
        Seen seen;    // once judged by the counts
        bool full;    // judged by every verdict, or only by the cheap ones
    };
    template <Side S>
    void Prepare(const State<B>& st, Move move, Child& child) const;
    // The table's name for the child after `anchor` as played, neither normalized
    // nor folded (fetched).
    template <Side S>
    void NameAsPlayed(const State<B>& st, int anchor, TableKey& key) const;
    // +1 when the child is won by its side to move O, -1 when lost, 0 when neither
    // the table nor the counts tell (with `full`, all of them; otherwise only those
    // that find it lost cheaply); `interrupted` when the search must stop.
    template <Side O>
    int Judge(Child& child, int ply, bool full, bool& interrupted);
    // Looks the children of the first moves up and judges them by the counts:
    // true when one is lost for the opponent; otherwise drops the moves whose
    // child is won by it (see board_search.cpp). The children of moves kept that
    // the counts judged without deciding them go to `judged` (`nJudged` of them).
    template <Side S>
    bool LookAhead(const State<B>& st, bool judgeAfterKept, Move* moves, int& n, int& count, int ply, Child* judged,
                   int& nJudged);
    // The search of a judged child, from where its judgement stopped.
    template <Side O>
    bool Resume(const Child& child, int ply);
    // Looks the positions on this thread's path up now and then, to unwind to one
    // another thread has solved (see board_search.cpp).
    void CheckPath(int ply);
    // The stop flags of both the call and the caller, and the budget.
    bool Stopping() const;

    const Geometry<B>& g_;
    TranspositionTable& table_;
    BusyTable* busy_;
    const std::atomic<bool>* stop_;
    const std::atomic<bool>* callerStop_;
    NodeBudget* budget_ = nullptr;
    // This thread's values of regions: a search runs on the thread that made it.
    RegionValues& regionValues_;
    std::uint64_t nodes_ = 0;
    bool aborted_ = false;
    // The keys of the positions being searched at each ply of the path from the
    // root, where bit p of `pathKeyed_` is set (positions the table keeps).
    static constexpr int kPathPlies = 64;
    std::array<TableKey, kPathPlies> path_{};
    std::uint64_t pathKeyed_ = 0;
    int unwindTo_ = -1;  // >= 0: the ply of a position on the path solved elsewhere
};

}  // namespace solver::detail
