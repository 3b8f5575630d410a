// Perfect play for the domino placement game: the horizontal player covers two
// neighbouring cells of a row, the vertical player two of a column, and the side
// that cannot place on its turn loses.
//
// Solver answers who wins a position with best play on both sides. It keeps a
// table of solved positions, bounded by the size given, across calls, so that
// the candidates of one turn and the turns of one game share what was learnt.
// One Solver is used by one thread at a time; separate Solvers are independent.
// Each call may use several threads of its own (every core by default).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "../side.h"

namespace solver {

inline constexpr int kMaxSide = 200;  // the largest number of rows or columns

struct Position {
    int rows = 0;
    int cols = 0;
    std::vector<std::uint8_t> covered;  // rows * cols, row-major, nonzero = covered
};

using Side = tileblock::Side;  // the computer places horizontal pairs, the human vertical ones

// The table a proof may grow to on this machine: a quarter of its physical
// memory, rounded down to a power of two, at least 64 MiB (256 MiB where the
// memory cannot be read). A call touches only the part its positions warrant:
// 16 MiB for the empty 8 x 8, at most 256 MiB up to 84 empty cells (the 9 x 9
// among them), all of it from 85 on. Proofs of billions of positions need it:
// on the empty 10 x 9, 8 GiB searched 2.4 times fewer positions than 256 MiB
// (docs/solver.md, "The table's size").
std::size_t DefaultTableBytes();

// A table used whole from its first position on, as the one the processes of a
// host share: an eighth of the memory, as a power of two from 64 MiB to 256 MiB.
std::size_t DefaultSharedTableBytes();

class Solver {
public:
    explicit Solver(std::size_t tableBytes = std::size_t{256} << 20);
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Does `toMove` win with perfect play? A side that cannot move loses.
    // Throws std::invalid_argument unless 1 <= rows, cols <= 200 and covered has rows * cols entries.
    bool ToMoveWins(const Position& p, Side toMove);

    // The same, giving up once about `positionBudget` positions are searched (up
    // to a thousand or so more per thread): no answer then, nor when stopped (see
    // StopWhen). What was learnt before giving up is kept, and is right.
    std::optional<bool> ToMoveWinsWithin(const Position& p, Side toMove, std::uint64_t positionBudget);

    // For every legal move of `mover`, in row-major order of its top or left cell:
    // does `mover` win after playing it (the opponent, then to move, loses)?
    std::vector<bool> MovesThatWin(const Position& p, Side mover);

    // Told after each move of a call is valued: how many are, of how many.
    using Progress = std::function<void(int valued, int total)>;

    // The same for the given moves of `mover` (their top or left cells), valued one
    // at a time with every thread on each, `progress` (if any) told after each on
    // the calling thread. A stop (see StopWhen) ends the call before its next move:
    // the answer then means nothing and leaves out the moves not started.
    // Throws std::invalid_argument as ToMoveWins does, and for a move that is not legal.
    std::vector<bool> MovesThatWin(const Position& p, Side mover, const std::vector<int>& moves,
                                   const Progress& progress = {});

    // Positions searched since construction.
    std::uint64_t Nodes() const;
    // The same, with the positions of a call still running (to within a thousand or
    // so a thread): what a progress display on another thread shows while the call
    // runs, when Nodes() counts a search's positions only once it has ended.
    std::uint64_t PositionsSoFar() const;

    // Threads a call may use; 0 picks the number of cores. The default is 0.
    void SetThreads(int threads);
    int Threads() const;

    // While `*stop` is true, a call in progress (on any of its threads) and every new
    // call return within milliseconds with a meaningless result. Nothing learnt from
    // a stopped search is kept, so later calls are as right as ever. `stop` (null:
    // never stop) must outlive its use; it may be set from any thread, StopWhen itself
    // is called between calls.
    void StopWhen(const std::atomic<bool>* stop);

    // Forgets every solved position and releases the table's memory until the next call.
    void Clear();
    // The table's size in bytes: the bound given, rounded down to a power of two
    // (at least one 64-byte bucket).
    std::size_t TableBytes() const;
    // Forgets every solved position and bounds the table by `bytes` from the next
    // call on. Not while a call is running.
    void SetTableBytes(std::size_t bytes);

    // Keeps the table in `memory` (`bytes` long, 64-byte aligned, zero or used by
    // other solvers) from now on, instead of memory of its own; the caller keeps it
    // alive. Solvers given the same block, in this process or in others that map it,
    // share what they solve: a position one has solved is known to all. Clear,
    // SetTableBytes and LoadTable go back to a table of the solver's own.
    void ShareTable(void* memory, std::size_t bytes);

    // The table's solved positions, written out so that a later run (a proof started
    // again after a stop) can take them back: through `write`, in pieces of up to
    // 64 KiB. Not while a call is running.
    void SaveTable(const std::function<void(const void* data, std::size_t bytes)>& write) const;
    // Takes back what SaveTable wrote, through `read` (false: no more bytes). Only a
    // table of the same size takes it, and only whole and unchanged: otherwise
    // false, and the table is left empty. Not while a call is running.
    bool LoadTable(const std::function<bool(void* data, std::size_t bytes)>& read);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace solver
