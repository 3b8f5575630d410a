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

#include "busy_table.h"
#include "geometry.h"
#include "move_order.h"
#include "node_budget.h"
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
        : g_(g), table_(table), busy_(busy), stop_(stop), callerStop_(callerStop) {}

    // The search also gives up once `budget` (null: none) is used up.
    void SetBudget(NodeBudget* budget) { budget_ = budget; }

    // Does `side` (0 horizontal, 1 vertical), to move, win? Meaningless once Aborted().
    bool Solve(const State<B>& root, int side);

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
    // moves to be tried are looked up in the table before any is searched (see
    // LookAhead).
    static constexpr int kLookAheadMinEmpty = 20;
    static constexpr int kLookAheadMoves = 4;
    // The stop flags are read once every this many positions (plus one).
    static constexpr std::uint64_t kStopCheckMask = 1023;

    template <Side S>
    bool Node(State<B> st, int ply);

    // Takes off the board every maximal line of cells that only one player can ever
    // fill, adding its floor(length / 2) free moves to that player's reserve. Returns
    // the cells each player alone can fill that remain ([0] in the horizontal view,
    // [1] in the vertical one).
    void Normalize(State<B>& st, B safe[2]) const;
    // The table's name for the position: the same for its mirror images.
    TableKey KeyOf(const State<B>& st, int side) const;
    // A cheap hash for the busy table.
    static std::uint64_t QuickHash(const State<B>& st, int side);
    // The position after side S plays `anchor` (-1: uses a free move).
    template <Side S>
    State<B> Play(const State<B>& st, int anchor) const;
    // Looks the children of the first moves up in the table: true, with the move
    // in `winner`, when one is known lost for the opponent; otherwise drops the
    // moves whose child is known won by it (see board_search.cpp).
    template <Side S>
    bool LookAhead(const State<B>& st, Move* moves, int& n, int& count, int& winner);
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
