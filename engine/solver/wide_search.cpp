/*
 * Searches a board depth first for whether the side to move wins, keeping its frames on an
 * explicit stack instead of recursing. Solve plays and takes back moves on one shared board, so
 * each move is undone before its frame tries another. Settle judges every position reached, by
 * counting or by handing small ones to the supplied solver, and only those it leaves open get a
 * frame, whose moves NextMove deals out one at a time.
 */
#include "wide_search.h"

#include <utility>

#include "../stop_flag.h"

namespace solver::detail {
WideSearch::WideSearch(int rows, int cols, const std::vector<std::uint8_t>& covered, const std::atomic<bool>* stop,
                       SmallSolver small, int smallCells, const std::atomic<bool>* callerStop)
    : rows_(rows),
      cols_(cols),
      stride_(cols + 2),
      smallCells_(smallCells),
      stop_(stop),
      callerStop_(callerStop),
      small_(std::move(small)) {
    // A border of zero cells surrounds the board, so neighbour lookups and run scans need no
    // bounds checks.
    empty_.assign(static_cast<std::size_t>(rows + 2) * stride_, 0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (covered[r * cols + c] == 0) {
                empty_[(r + 1) * stride_ + c + 1] = 1;
                ++emptyCount_;
            }
        }
    }
}

// Counts the empty cells beside the pair, across its direction, from 0 to 4: the more there are,
// the more room the move takes from the opponent.
int WideSearch::Taken(int p, int side) const {
    const auto* e = empty_.data();
    if (side == 0) return e[p - stride_] + e[p + stride_] + e[p + 1 - stride_] + e[p + 1 + stride_];
    return e[p - 1] + e[p + 1] + e[p + stride_ - 1] + e[p + stride_ + 1];
}

void WideSearch::Play(int p, int side, std::uint8_t value) {
    empty_[p] = value;
    empty_[side == 0 ? p + 1 : p + stride_] = value;
    emptyCount_ += value != 0 ? 2 : -2;
}

// Returns 1 if `side` wins, 0 if it loses, -1 if undecided. An abort also returns 0, so callers
// must test aborted_ before using the result.
int WideSearch::Settle(int side) {
    ++nodes_;
    // A position here costs a pass over the board: the budget is drawn on at every one.
    if (tileblock::StopRequested(stop_) || tileblock::StopRequested(callerStop_) || Overspent(budget_, 1)) {
        aborted_ = true;
        return 0;
    }
    const auto* e = empty_.data();
    // The same counting cut-offs as the fast search (see counting_bounds.h).
    int pairs[2] = {0, 0};
    int safe[2] = {0, 0};
    // pairs bounds a side's moves from above; safe counts pairs the opponent can never touch. Five
    // empty cells in a row, the second with an empty cell above, give pairs 5 / 2 = 2 but safe 1 /
    // 2 + 3 / 2 = 1. The extra column is border and closes the last run.
    for (int r = 1; r <= rows_; ++r) {
        int run = 0, safeRun = 0;
        for (int c = 1; c <= cols_ + 1; ++c) {
            const int p = r * stride_ + c;
            if (e[p] != 0) {
                ++run;
                if (e[p - stride_] == 0 && e[p + stride_] == 0) {
                    ++safeRun;
                    continue;
                }
            } else {
                pairs[0] += run / 2;
                run = 0;
            }
            safe[0] += safeRun / 2;
            safeRun = 0;
        }
    }
    for (int c = 1; c <= cols_; ++c) {
        int run = 0, safeRun = 0;
        for (int r = 1; r <= rows_ + 1; ++r) {
            const int p = r * stride_ + c;
            if (e[p] != 0) {
                ++run;
                if (e[p - 1] == 0 && e[p + 1] == 0) {
                    ++safeRun;
                    continue;
                }
            } else {
                pairs[1] += run / 2;
                run = 0;
            }
            safe[1] += safeRun / 2;
            safeRun = 0;
        }
    }
    const int me = side, op = 1 - side;
    // The side to move runs out first on equal counts, so it needs strictly more: 3 against 2
    // wins, 2 against 2 loses.
    if (safe[me] > pairs[op]) return 1;
    if (safe[op] >= pairs[me]) return 0;

    if (emptyCount_ <= smallCells_) {
        std::vector<std::uint8_t> grid(static_cast<std::size_t>(rows_) * cols_);
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < cols_; ++c) grid[r * cols_ + c] = e[(r + 1) * stride_ + c + 1];
        }
        int reserve = 0;
        StripOneSidedLines(rows_, cols_, grid, reserve);
        Layout layout;
        // When the regions do not pack, the position stays undecided and is searched further here.
        if (PackRegions(rows_, cols_, grid, reserve, smallCells_, layout)) {
            bool aborted = false;
            const bool wins = small_(layout, side, aborted);
            if (aborted) {
                aborted_ = true;
                return 0;
            }
            return wins ? 1 : 0;
        }
    }
    return -1;
}

// Tries moves with the highest Taken count first, one pass per count from 4 to 0. Resuming from
// f.pass and f.next skips and repeats nothing, provided the board is again as this frame first saw
// it.
int WideSearch::NextMove(Frame& f) const {
    const auto* e = empty_.data();
    const int last = rows_ * stride_ + cols_;
    const int step = f.side == 0 ? 1 : stride_;
    for (; f.pass < 5; ++f.pass, f.next = stride_ + 1) {
        const int want = 4 - f.pass;
        for (int p = f.next; p <= last; ++p) {
            if (e[p] == 0 || e[p + step] == 0 || Taken(p, f.side) != want) continue;
            f.next = p + 1;
            return p;
        }
    }
    return -1;
}

// The board is back at its starting position after an answer, but not after an abort, which leaves
// the played moves in place.
bool WideSearch::Solve(int side) {
    int result = Settle(side);
    if (aborted_) return false;
    if (result >= 0) return result == 1;

    std::vector<Frame> stack;
    stack.push_back(Frame{side, 0, stride_ + 1, -1});
    for (;;) {
        // Find the next move of the frame on top and open its answer.
        Frame& f = stack.back();
        const int move = NextMove(f);
        if (move >= 0) {
            Play(move, f.side, 0);
            f.played = move;
            const int answer = Settle(1 - f.side);
            if (aborted_) return false;
            if (answer < 0) {
                const int next = 1 - f.side;
                // push_back may move the frames, so `f` must not be used after it.
                stack.push_back(Frame{next, 0, stride_ + 1, -1});
                continue;
            }
            Play(move, f.side, 1);
            f.played = -1;
            if (answer == 1) continue;  // the opponent wins after this move: try the next
            result = 1;
        } else {
            result = 0;  // no move of this frame wins
        }
        // The frame on top is decided: hand the outcome down.
        stack.pop_back();
        // `result` speaks for the side to move in the popped frame, so it flips at each level: a
        // child's 0 makes the parent 1, which in turn sends the grandparent to its next move.
        for (;;) {
            if (stack.empty()) return result == 1;
            Frame& parent = stack.back();
            Play(parent.played, parent.side, 1);
            parent.played = -1;
            if (result == 1) break;  // the child's side to move wins: the parent tries its next move
            result = 1;              // the child's side to move loses: the parent wins
            stack.pop_back();
        }
    }
}

}  // namespace solver::detail
