// The look-ahead on a private copy of a position.
//
// A Search walks exactly the tree of the plain look-ahead — replies in
// row-major order, bounds updated before they are tested, cut-offs on >= that
// return the fixed bound, the horizon value unclamped — but plays its trial
// moves on bit sets instead of the logged board, so it allocates nothing while
// it searches and never touches the board it was made from. Several searches
// may run at once on different threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace tileblock {

// True when no line from a root move placed at this depth can reach the
// horizon: the depth is negative, or more dominoes would be needed than the
// empty cells hold. Such a search plays every line to its end.
bool SearchesToEnd(int depth, int emptyCells);

class Search {
public:
    // cells: rows * cols, row-major, 0 = empty; copied. rows, cols from 0 to 256.
    Search(const int* cells, int rows, int cols);
    ~Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    int ComputerMoveValue(int cell, int alpha, int beta, int depth);
    int HumanMoveValue(int cell, int alpha, int beta, int depth);

    // Positions valued at the horizon by this search so far.
    std::uint64_t Evaluated() const;

    // Once *stop turns true the search gives up: it unwinds at once and the
    // values it returns from then on mean nothing. Used when the program ends
    // during a long think.
    void StopWhen(const std::atomic<bool>* stop);

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tileblock
