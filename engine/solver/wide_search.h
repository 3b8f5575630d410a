// The search for boards too large for one machine word.
//
// It walks the tree with an explicit stack (a game on a 200 x 200 board can last
// twenty thousand moves, far deeper than a thread's stack), keeps one board that
// it changes and restores, and hands every position whose regions fit on a board of
// at most 128 cells to the fast search. It keeps no table of its own: positions
// this large are never met twice in practice, and the fast search below it keeps
// everything that is.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "layout.h"
#include "node_budget.h"

namespace solver::detail {

class WideSearch {
public:
    // Solves a small layout for `side` to move; sets `aborted` when stopped.
    using SmallSolver = std::function<bool(const Layout& layout, int side, bool& aborted)>;

    // Positions with at most `smallCells` empty cells go to `small` when their
    // regions pack into that many cells (0: never). The search gives up soon after
    // `stop` or `callerStop` (each may be null) turns true.
    WideSearch(int rows, int cols, const std::vector<std::uint8_t>& covered, const std::atomic<bool>* stop,
               SmallSolver small, int smallCells = 128, const std::atomic<bool>* callerStop = nullptr);

    // The search also gives up once `budget` (null: none) is used up; the small
    // solver is told of the budget by whoever makes it.
    void SetBudget(NodeBudget* budget) { budget_ = budget; }

    // Does `side` (0 horizontal, 1 vertical), to move, win? Meaningless once Aborted().
    bool Solve(int side);

    bool Aborted() const { return aborted_; }
    std::uint64_t Nodes() const { return nodes_; }

private:
    struct Frame {
        int side = 0;
        int pass = 0;     // moves are tried in passes by how many opponent dominoes they take, 4 down to 0
        int next = 0;     // next cell to look at in this pass
        int played = -1;  // the move whose answer is being searched
    };

    // 1 or 0 when the position is decided without trying moves, -1 otherwise.
    int Settle(int side);
    int NextMove(Frame& f) const;
    void Play(int cell, int side, std::uint8_t value);
    int Taken(int cell, int side) const;

    int rows_;
    int cols_;
    int stride_;
    std::vector<std::uint8_t> empty_;  // with a border of filled cells
    int emptyCount_ = 0;
    int smallCells_;
    const std::atomic<bool>* stop_;
    const std::atomic<bool>* callerStop_;
    SmallSolver small_;
    NodeBudget* budget_ = nullptr;
    std::uint64_t nodes_ = 0;
    bool aborted_ = false;
};

}  // namespace solver::detail
