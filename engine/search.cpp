#include "search.h"

#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>
#include <vector>

#include "bit_position.h"

namespace tileblock {

class Search::Impl {
public:
    virtual ~Impl() = default;
    virtual int ComputerMoveValue(int cell, int alpha, int beta, int depth) = 0;
    virtual int HumanMoveValue(int cell, int alpha, int beta, int depth) = 0;
    std::uint64_t evaluated = 0;
    int emptyCells = 0;
    const std::atomic<bool>* stop = nullptr;

protected:
    bool Stopped() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }
};

namespace {

// Depth used for a root call. A depth whose horizon no line can reach behaves
// exactly like a negative one; mapping both to -1 keeps the count-down far
// from the integer limits.
int RootDepth(int depth, int emptyCells) {
    const long long needed = 2 * (static_cast<long long>(depth) + 1);
    return depth < 0 || needed > emptyCells ? -1 : depth;
}

template <int W, bool Short>
class SearchOf final : public Search::Impl {
public:
    SearchOf(const int* cells, int rows, int cols) : pos_(cells, rows, cols) {}

    int ComputerMoveValue(int cell, int alpha, int beta, int depth) override {
        const int r = cell / pos_.Cols(), c = cell % pos_.Cols();
        depth = RootDepth(depth, emptyCells);
        return depth == 1 ? ComputerRootAtOne(r, c, alpha, beta) : Computer(r, c, alpha, beta, depth);
    }

    int HumanMoveValue(int cell, int alpha, int beta, int depth) override {
        const int r = cell / pos_.Cols(), c = cell % pos_.Cols();
        depth = RootDepth(depth, emptyCells);
        return depth == 1 ? HumanRootAtOne(r, c, alpha, beta) : Human(r, c, alpha, beta, depth);
    }

private:
    // The computer plays (r, c)-(r, c + 1); the human replies. Returns the
    // smallest reply value, held to at least alpha.
    int Computer(int r, int c, int alpha, int beta, int depth) {
        const auto undo = pos_.PlaceHorizontal(r, c);
        int result;
        if (depth == 0) {
            ++evaluated;
            result = pos_.Value();
        } else if (depth == 1) {
            result = HumanRepliesAtHorizon(alpha, beta);
        } else if (Stopped()) {
            result = alpha;
        } else {
            result = beta;
            for (int rr = 0; rr + 1 < pos_.Rows(); ++rr) {
                const bool open = ForEachBit(pos_.VerticalMoves(rr), [&](int k) {
                    result = std::min(result, Human(rr, k, alpha, result, depth - 1));
                    return alpha < result;
                });
                if (!open) {
                    result = alpha;
                    break;
                }
            }
        }
        pos_.RemoveHorizontal(r, c, undo);
        return result;
    }

    // The human plays (r, c)-(r + 1, c); the computer replies. Returns the
    // largest reply value, held to at most beta.
    int Human(int r, int c, int alpha, int beta, int depth) {
        const auto undo = pos_.PlaceVertical(r, c);
        int result;
        if (depth == 0) {
            ++evaluated;
            result = pos_.Value();
        } else if (depth == 1) {
            result = ComputerRepliesAtHorizon(alpha, beta);
        } else if (Stopped()) {
            result = beta;
        } else {
            result = alpha;
            for (int rr = 0; rr < pos_.Rows(); ++rr) {
                const bool open = ForEachBit(pos_.HorizontalMoves(rr), [&](int k) {
                    result = std::max(result, Computer(rr, k, result, beta, depth - 1));
                    return result < beta;
                });
                if (!open) {
                    result = beta;
                    break;
                }
            }
        }
        pos_.RemoveVertical(r, c, undo);
        return result;
    }

    // The last ply before the horizon, where each reply is only valued: the
    // same loop as above with the child's work done in place, unplayed. The
    // count stays in a local so that the loop stores nothing to memory.
    int HumanRepliesAtHorizon(int alpha, int beta) {
        int result = beta;
        std::uint64_t count = 0;
        for (int rr = 0; rr + 1 < pos_.Rows(); ++rr) {
            const bool open = ForEachBit(pos_.VerticalMoves(rr), [&](int k) {
                ++count;
                result = std::min(result, pos_.ValueAfterVertical(rr, k));
                return alpha < result;
            });
            if (!open) {
                result = alpha;
                break;
            }
        }
        evaluated += count;
        return result;
    }

    int ComputerRepliesAtHorizon(int alpha, int beta) {
        int result = alpha;
        std::uint64_t count = 0;
        for (int rr = 0; rr < pos_.Rows(); ++rr) {
            const bool open = ForEachBit(pos_.HorizontalMoves(rr), [&](int k) {
                ++count;
                result = std::max(result, pos_.ValueAfterHorizontal(rr, k));
                return result < beta;
            });
            if (!open) {
                result = beta;
                break;
            }
        }
        evaluated += count;
        return result;
    }

    // ---- Root moves one ply above the horizon.
    //
    // The replies to a root move are each valued, and there are as many of
    // them as cells: on a 200 x 200 board the plain walk values 40000 x 40000
    // positions for one turn. But the value is a sum over lines, and a move
    // changes one or two rows and one or two columns. So what covering each
    // cell, or each pair of neighbouring cells, does to its line's count is
    // worked out once on the root position, and the three best replies of each
    // line kept (a root move spoils at most two of them). A root move then
    // works out afresh only the lines it changes: the best unspoilt reply of
    // every other line, and the replies that touch a changed line, come from
    // sums of these gains. The values, and the count of positions valued, are
    // the plain walk's: when the walk would have cut off, it is run itself, so
    // that it counts up to the cut.

    struct Best {
        int gain;  // value after the reply less the value before, signed so that smaller is better
        int k;     // the reply's column
    };
    struct LineBest {
        std::array<Best, 3> best;
        int count = 0;
    };

    static void Keep(LineBest& line, Best b) {
        int i = line.count < 3 ? line.count++ : 3;
        if (i == 3 && b.gain >= line.best[2].gain) return;
        if (i == 3) i = 2;
        while (i > 0 && line.best[i - 1].gain > b.gain) {
            line.best[i] = line.best[i - 1];
            --i;
        }
        line.best[i] = b;
    }

    // The best kept reply of a line whose column is neither `a` nor `b`.
    static int BestAvoiding(const LineBest& line, int a, int b) {
        for (int i = 0; i < line.count; ++i) {
            if (line.best[i].k != a && line.best[i].k != b) return line.best[i].gain;
        }
        return INT_MAX;
    }

    // What covering one empty cell of a line of n cells (single), or it and the
    // next one (pair), does to the line's greedy count: a run of length L loses
    // the cells and falls into the parts before and after them.
    static void LineGains(const Line<W>& line, int n, int* single, int* pair) {
        for (int k = 0; k < n;) {
            if (!line.Has(k)) {
                ++k;
                continue;
            }
            int end = k;
            while (end < n && line.Has(end)) ++end;
            const int length = end - k, whole = length / 2;
            for (int i = 0; i < length; ++i) {
                if (single != nullptr) single[k + i] = i / 2 + (length - 1 - i) / 2 - whole;
                if (pair != nullptr && i + 1 < length) pair[k + i] = i / 2 + (length - 2 - i) / 2 - whole;
            }
            k = end;
        }
    }

    // The gains of every line of the root position and the best replies of
    // each side by line.
    void KeepRootGains() {
        const int rows = pos_.Rows(), cols = pos_.Cols();
        const auto cells = static_cast<std::size_t>(rows) * cols;
        rowSingle_.assign(cells, 0);
        rowPair_.assign(cells, 0);
        colSingle_.assign(cells, 0);
        colPair_.assign(cells, 0);
        for (int r = 0; r < rows; ++r) LineGains(pos_.Row(r), cols, &rowSingle_[r * cols], &rowPair_[r * cols]);
        for (int c = 0; c < cols; ++c) LineGains(pos_.Col(c), rows, &colSingle_[c * rows], &colPair_[c * rows]);
        scratch_.assign(3 * static_cast<std::size_t>(std::max(rows, cols)), 0);

        humanReplies_.assign(static_cast<std::size_t>(rows), LineBest{});
        computerReplies_.assign(static_cast<std::size_t>(rows), LineBest{});
        for (int rr = 0; rr < rows; ++rr) {
            if (rr + 1 < rows) {
                ForEachBit(pos_.VerticalMoves(rr), [&](int k) {
                    Keep(humanReplies_[rr], {HumanReplyGain(rr, k, RootRow(rowSingle_, rr), RootRow(rowSingle_, rr + 1),
                                                            RootColumn(colPair_, k)),
                                             k});
                    return true;
                });
            }
            ForEachBit(pos_.HorizontalMoves(rr), [&](int k) {
                Keep(computerReplies_[rr], {-ComputerReplyGain(rr, k, RootRow(rowPair_, rr), RootColumn(colSingle_, k),
                                                               RootColumn(colSingle_, k + 1)),
                                            k});
                return true;
            });
        }
        rootGainsKept_ = true;
    }

    // What the human's pair (rr, k)-(rr + 1, k) adds to the value, from the
    // single-cell gains of rows rr and rr + 1 and the pair gains of column k.
    static int HumanReplyGain(int rr, int k, const int* upper, const int* lower, const int* column) {
        return upper[k] + lower[k] - column[rr];
    }

    // What the computer's pair (rr, k)-(rr, k + 1) adds to the value, from the
    // pair gains of row rr and the single-cell gains of columns k and k + 1.
    static int ComputerReplyGain(int rr, int k, const int* row, const int* left, const int* right) {
        return row[k] - left[rr] - right[rr];
    }

    const int* RootRow(const std::vector<int>& gains, int r) const { return gains.data() + r * pos_.Cols(); }
    const int* RootColumn(const std::vector<int>& gains, int c) const { return gains.data() + c * pos_.Rows(); }

    // Computer(r, c, alpha, beta, 1) on the root position.
    int ComputerRootAtOne(int r, int c, int alpha, int beta) {
        if (!rootGainsKept_) KeepRootGains();
        const int rows = pos_.Rows(), cols = pos_.Cols();
        const auto undo = pos_.PlaceHorizontal(r, c);
        // The move changed row r (the replies between rows r - 1 and r, and
        // r and r + 1) and columns c and c + 1: their gains afresh.
        int* rowR = scratch_.data();
        int* colC = rowR + std::max(rows, cols);
        int* colC1 = colC + std::max(rows, cols);
        LineGains(pos_.Row(r), cols, rowR, nullptr);
        LineGains(pos_.Col(c), rows, nullptr, colC);
        LineGains(pos_.Col(c + 1), rows, nullptr, colC1);
        auto rowGains = [&](int row) -> const int* { return row == r ? rowR : RootRow(rowSingle_, row); };
        auto columnGains = [&](int k) -> const int* {
            return k == c ? colC : k == c + 1 ? colC1 : RootColumn(colPair_, k);
        };

        const int value = pos_.Value();
        int least = INT_MAX;
        std::uint64_t count = 0;
        for (int rr = 0; rr + 1 < rows; ++rr) {
            const Line<W> moves = pos_.VerticalMoves(rr);
            if (rr == r - 1 || rr == r) {
                ForEachBit(moves, [&](int k) {
                    ++count;
                    least = std::min(least, value + HumanReplyGain(rr, k, rowGains(rr), rowGains(rr + 1), columnGains(k)));
                    return true;
                });
                continue;
            }
            count += moves.Count();
            for (const int k : {c, c + 1}) {
                if (moves.Has(k))
                    least = std::min(least, value + HumanReplyGain(rr, k, RootRow(rowSingle_, rr),
                                                                   RootRow(rowSingle_, rr + 1), columnGains(k)));
            }
            const int gain = BestAvoiding(humanReplies_[rr], c, c + 1);
            if (gain != INT_MAX) least = std::min(least, value + gain);
        }
        int result;
        if (std::min(least, beta) <= alpha) {
            result = HumanRepliesAtHorizon(alpha, beta);
        } else {
            result = std::min(least, beta);
            evaluated += count;
        }
        pos_.RemoveHorizontal(r, c, undo);
        return result;
    }

    // Human(r, c, alpha, beta, 1) on the root position.
    int HumanRootAtOne(int r, int c, int alpha, int beta) {
        if (!rootGainsKept_) KeepRootGains();
        const int rows = pos_.Rows(), cols = pos_.Cols();
        const auto undo = pos_.PlaceVertical(r, c);
        // The move changed rows r and r + 1 and column c, and with it the
        // replies on columns c - 1 and c of every other row.
        int* rowR = scratch_.data();
        int* rowR1 = rowR + std::max(rows, cols);
        int* colC = rowR1 + std::max(rows, cols);
        LineGains(pos_.Row(r), cols, nullptr, rowR);
        LineGains(pos_.Row(r + 1), cols, nullptr, rowR1);
        LineGains(pos_.Col(c), rows, colC, nullptr);
        auto rowGains = [&](int row) -> const int* {
            return row == r ? rowR : row == r + 1 ? rowR1 : RootRow(rowPair_, row);
        };
        auto columnGains = [&](int k) -> const int* { return k == c ? colC : RootColumn(colSingle_, k); };

        const int value = pos_.Value();
        int greatest = INT_MIN;
        std::uint64_t count = 0;
        for (int rr = 0; rr < rows; ++rr) {
            const Line<W> moves = pos_.HorizontalMoves(rr);
            if (rr == r || rr == r + 1) {
                ForEachBit(moves, [&](int k) {
                    ++count;
                    greatest = std::max(greatest, value + ComputerReplyGain(rr, k, rowGains(rr), columnGains(k), columnGains(k + 1)));
                    return true;
                });
                continue;
            }
            count += moves.Count();
            for (const int k : {c - 1, c}) {
                if (moves.Has(k))
                    greatest = std::max(greatest, value + ComputerReplyGain(rr, k, RootRow(rowPair_, rr), columnGains(k),
                                                                            columnGains(k + 1)));
            }
            const int gain = BestAvoiding(computerReplies_[rr], c - 1, c);
            if (gain != INT_MAX) greatest = std::max(greatest, value - gain);
        }
        int result;
        if (std::max(greatest, alpha) >= beta) {
            result = ComputerRepliesAtHorizon(alpha, beta);
        } else {
            result = std::max(greatest, alpha);
            evaluated += count;
        }
        pos_.RemoveVertical(r, c, undo);
        return result;
    }

    BitPosition<W, Short> pos_;
    // Gains of the root position, row-major for rows and column-major for
    // columns: entry r * cols + k is cell k of row r, entry c * rows + r cell r of column c.
    std::vector<int> rowSingle_, rowPair_, colSingle_, colPair_;
    std::vector<int> scratch_;               // the changed lines' gains
    std::vector<LineBest> humanReplies_;     // by the upper row of the reply
    std::vector<LineBest> computerReplies_;  // by the reply's row
    bool rootGainsKept_ = false;
};

std::unique_ptr<Search::Impl> MakeImpl(const int* cells, int rows, int cols) {
    if (rows < 0 || cols < 0 || rows > 64 * kMaxWords || cols > 64 * kMaxWords) {
        throw std::invalid_argument("board too large for the search");
    }
    if (rows <= kTableBits && cols <= kTableBits) return std::make_unique<SearchOf<1, true>>(cells, rows, cols);
    switch ((std::max(rows, cols) + 63) / 64) {
        case 1: return std::make_unique<SearchOf<1, false>>(cells, rows, cols);
        case 2: return std::make_unique<SearchOf<2, false>>(cells, rows, cols);
        case 3: return std::make_unique<SearchOf<3, false>>(cells, rows, cols);
        default: return std::make_unique<SearchOf<4, false>>(cells, rows, cols);
    }
}

}  // namespace

Search::Search(const int* cells, int rows, int cols) : impl_(MakeImpl(cells, rows, cols)) {
    impl_->emptyCells = static_cast<int>(std::count(cells, cells + static_cast<long long>(rows) * cols, 0));
}

Search::~Search() = default;

int Search::ComputerMoveValue(int cell, int alpha, int beta, int depth) {
    return impl_->ComputerMoveValue(cell, alpha, beta, depth);
}

int Search::HumanMoveValue(int cell, int alpha, int beta, int depth) {
    return impl_->HumanMoveValue(cell, alpha, beta, depth);
}

std::uint64_t Search::Evaluated() const { return impl_->evaluated; }

void Search::StopWhen(const std::atomic<bool>* stop) { impl_->stop = stop; }

bool SearchesToEnd(int depth, int emptyCells) { return RootDepth(depth, emptyCells) < 0; }

}  // namespace tileblock
