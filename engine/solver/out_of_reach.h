// When a count is not worth asking: what it would have to make up is out of reach
// for the cells it has. A count that decides nothing costs the most (a race for
// claims tries every choice before it gives up), and leaving a verdict out is
// always sound: the search goes on below the position. On a small board a single
// claim can be worth that much, so small boards are always counted. Measured in
// docs/solver.md, "Counts out of reach".
#pragma once

namespace solver::detail {

inline constexpr int kOutOfReachMinCells = 24;

// A race for claims that needs `need` claimed moves on `contestedCells` contested
// cells of its player: 0.4 a cell or more is almost never found.
inline bool ClaimsOutOfReach(int need, int contestedCells) {
    return contestedCells >= kOutOfReachMinCells && need * 5 >= contestedCells * 2;
}

// A packing that must make up `gap` moves between one side's sure moves and the
// most the other side can make, on `empty` empty cells: 0.3 a cell or more is
// almost never made up.
inline bool PackingOutOfReach(int gap, int empty) { return empty >= kOutOfReachMinCells && gap * 10 >= empty * 3; }

}  // namespace solver::detail
