#include "search.h"

#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>
#include <vector>

#include "bit_position.h"
#include "side.h"
#include "side_window.h"
#include "stop_flag.h"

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
    bool Stopped() const { return StopRequested(stop); }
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
        return MoveValue<Side::Computer>(cell, {alpha, beta}, depth);
    }

    int HumanMoveValue(int cell, int alpha, int beta, int depth) override {
        return MoveValue<Side::Human>(cell, {alpha, beta}, depth);
    }

private:
    template <Side S>
    int MoveValue(int cell, Window w, int depth) {
        const int r = cell / pos_.Cols(), c = cell % pos_.Cols();
        depth = RootDepth(depth, emptyCells);
        return depth == 1 ? RootAtOne<S>(r, c, w) : Play<S>(r, c, w.alpha, w.beta, depth);
    }

    // S plays its pair at (r, c); the other side replies. Returns the other
    // side's best reply value, held inside the window. The bounds come apart,
    // not as a Window, because a Window passed by value travels packed in one
    // register and every ply would unpack it.
    template <Side S>
    int Play(int r, int c, int alpha, int beta, int depth) {
        constexpr Side R = Opponent(S);
        const Window w{alpha, beta};
        const auto undo = pos_.template Place<S>(r, c);
        int result;
        if (depth == 0) {
            ++evaluated;
            result = pos_.Value();
        } else if (depth == 1) {
            result = RepliesAtHorizon<R>(w);
        } else if (Stopped()) {
            result = Limit<R>(w);
        } else {
            result = BestReply<R>(w, [&](int rr, int k, Window narrowed) {
                return Play<R>(rr, k, narrowed.alpha, narrowed.beta, depth - 1);
            });
        }
        pos_.template Remove<S>(r, c, undo);
        return result;
    }

    // The last ply before the horizon, where each reply is only valued, in
    // place and unplayed. The count stays in a local so that the loop stores
    // nothing to memory.
    template <Side R>
    int RepliesAtHorizon(Window w) {
        std::uint64_t count = 0;
        const int result = BestReply<R>(w, [&](int rr, int k, Window) {
            ++count;
            return pos_.template ValueAfter<R>(rr, k);
        });
        evaluated += count;
        return result;
    }

    // R's best reply by valueOf(row, column, window), tried in row-major order
    // with the window narrowed by the best so far; a reply that reaches the
    // window's far bound cuts the rest off and returns that bound.
    template <Side R, typename ValueOf>
    int BestReply(Window w, ValueOf&& valueOf) {
        const int limit = Limit<R>(w);
        int result = Own<R>(w);
        for (int rr = 0; rr < pos_.template MoveRows<R>(); ++rr) {
            const bool open = ForEachBit(pos_.template Moves<R>(rr), [&](int k) {
                result = Better<R>(result, valueOf(rr, k, Narrowed<R>(w, result)));
                return ShortOf<R>(result, limit);
            });
            if (!open) return limit;
        }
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

    // A gain signed so that smaller is better for R, as Keep ranks them; the
    // same flip turns it back.
    template <Side R>
    static int Ranked(int gain) {
        return R == Side::Human ? gain : -gain;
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

    // The gains of a line as R's replies cover it: a pair on R's own lines,
    // one cell on the lines across.
    template <Side R, Side LineOf>
    static void CoverGains(const Line<W>& line, int n, int* gains) {
        if constexpr (R == LineOf) {
            LineGains(line, n, nullptr, gains);
        } else {
            LineGains(line, n, gains, nullptr);
        }
    }

    // What R's reply at (rr, k) adds to the value, from the gains of the rows
    // it touches (each at column k; a pair in a row counts at its left cell)
    // less those of the columns it touches (each at row rr). rowGains(row)
    // and columnGains(column) give a line's gains as R covers it.
    template <Side R, typename RowGains, typename ColumnGains>
    static int ReplyGain(int rr, int k, RowGains&& rowGains, ColumnGains&& columnGains) {
        int gain = rowGains(rr)[k] - columnGains(k)[rr];
        if constexpr (kDown<R> == 1) gain += rowGains(rr + 1)[k];
        if constexpr (kRight<R> == 1) gain -= columnGains(k + 1)[rr];
        return gain;
    }

    // The gains of every line of the root position and the best replies of
    // each side by line.
    void KeepRootGains() {
        const int rows = pos_.Rows(), cols = pos_.Cols();
        const auto cells = static_cast<std::size_t>(rows) * cols;
        for (auto* gains : {&rootRows_[0], &rootRows_[1], &rootColumns_[0], &rootColumns_[1]}) gains->assign(cells, 0);
        // One pass over a line fills both sides' tables: the human's replies
        // cover one cell of a row and a pair of a column, the computer's the reverse.
        const int computer = Index(Side::Computer), human = Index(Side::Human);
        for (int r = 0; r < rows; ++r) {
            LineGains(pos_.Row(r), cols, &rootRows_[human][r * cols], &rootRows_[computer][r * cols]);
        }
        for (int c = 0; c < cols; ++c) {
            LineGains(pos_.Col(c), rows, &rootColumns_[computer][c * rows], &rootColumns_[human][c * rows]);
        }
        scratch_.assign(3 * static_cast<std::size_t>(std::max(rows, cols)), 0);
        KeepBestReplies<Side::Human>();
        KeepBestReplies<Side::Computer>();
        rootGainsKept_ = true;
    }

    template <Side R>
    void KeepBestReplies() {
        auto& replies = replies_[Index(R)];
        replies.assign(static_cast<std::size_t>(pos_.Rows()), LineBest{});
        for (int rr = 0; rr < pos_.template MoveRows<R>(); ++rr) {
            ForEachBit(pos_.template Moves<R>(rr), [&](int k) {
                Keep(replies[rr], {Ranked<R>(ReplyGain<R>(rr, k, RootRow<R>(), RootColumn<R>())), k});
                return true;
            });
        }
    }

    static constexpr int Index(Side s) { return static_cast<int>(s); }

    // The root position's gains of a row, or a column, as R's replies cover
    // it. The lambdas hold the table's start and stride, so that a loop over
    // replies keeps them in registers; they last while the tables keep their size.
    template <Side R>
    auto RootRow() const {
        return [gains = rootRows_[Index(R)].data(), cols = pos_.Cols()](int r) { return gains + r * cols; };
    }
    template <Side R>
    auto RootColumn() const {
        return [gains = rootColumns_[Index(R)].data(), rows = pos_.Rows()](int c) { return gains + c * rows; };
    }

    // Play<S>(r, c, w, 1) on the root position.
    template <Side S>
    int RootAtOne(int r, int c, Window w) {
        constexpr Side R = Opponent(S);
        if (!rootGainsKept_) KeepRootGains();
        const int rows = pos_.Rows(), cols = pos_.Cols(), span = std::max(rows, cols);
        const auto undo = pos_.template Place<S>(r, c);
        // The move changed rows r .. r + kDown<S> and columns c .. c + kRight<S>:
        // their gains afresh, rows first. Written out, not looped over the
        // move's cells: in a loop the compiler inlined LineGains and the
        // root's turn took 2 % more instructions.
        int* changedRows = scratch_.data();
        int* changedColumns = changedRows + (1 + kDown<S>)*span;
        CoverGains<R, Side::Computer>(pos_.Row(r), cols, changedRows);
        if constexpr (kDown<S> == 1) CoverGains<R, Side::Computer>(pos_.Row(r + 1), cols, changedRows + span);
        CoverGains<R, Side::Human>(pos_.Col(c), rows, changedColumns);
        if constexpr (kRight<S> == 1) CoverGains<R, Side::Human>(pos_.Col(c + 1), rows, changedColumns + span);
        const auto rootRow = RootRow<R>();
        const auto rootColumn = RootColumn<R>();
        auto rowGains = [&](int row) -> const int* {
            return row == r ? changedRows : kDown<S> == 1 && row == r + 1 ? changedRows + span : rootRow(row);
        };
        auto columnGains = [&](int k) -> const int* {
            return k == c ? changedColumns : kRight<S> == 1 && k == c + 1 ? changedColumns + span : rootColumn(k);
        };

        // R's replies in rows firstRow and firstRow + 1 touch a changed row;
        // elsewhere those in columns firstColumn and firstColumn + 1 touch a
        // changed column, and the others are the row's kept best.
        const int firstRow = r - kDown<R>, firstColumn = c - kRight<R>;
        const int value = pos_.Value();
        int best = kNoReply<R>;
        std::uint64_t count = 0;
        const int moveRows = pos_.template MoveRows<R>();
        for (int rr = 0; rr < moveRows; ++rr) {
            const Line<W> moves = pos_.template Moves<R>(rr);
            if (rr == firstRow || rr == firstRow + 1) {
                ForEachBit(moves, [&](int k) {
                    ++count;
                    best = Better<R>(best, value + ReplyGain<R>(rr, k, rowGains, columnGains));
                    return true;
                });
                continue;
            }
            count += moves.Count();
            for (const int k : {firstColumn, firstColumn + 1}) {
                if (moves.Has(k)) best = Better<R>(best, value + ReplyGain<R>(rr, k, rootRow, columnGains));
            }
            const int gain = BestAvoiding(replies_[Index(R)][rr], firstColumn, firstColumn + 1);
            if (gain != INT_MAX) best = Better<R>(best, value + Ranked<R>(gain));
        }
        int result = Better<R>(best, Own<R>(w));
        if (ShortOf<R>(result, Limit<R>(w))) {
            evaluated += count;
        } else {
            result = RepliesAtHorizon<R>(w);
        }
        pos_.template Remove<S>(r, c, undo);
        return result;
    }

    BitPosition<W, Short> pos_;
    // Gains of the root position by the side whose replies cover the line,
    // row-major for rows and column-major for columns: entry r * cols + k is
    // cell k of row r, entry c * rows + r cell r of column c.
    std::vector<int> rootRows_[2], rootColumns_[2];
    std::vector<int> scratch_;          // the changed lines' gains
    std::vector<LineBest> replies_[2];  // each side's best replies, by the row of their first cell
    bool rootGainsKept_ = false;
};

std::unique_ptr<Search::Impl> MakeImpl(const int* cells, int rows, int cols) {
    if (rows < 0 || cols < 0 || rows > 64 * kMaxWords || cols > 64 * kMaxWords) {
        throw std::invalid_argument("board too large for the search");
    }
    if (rows <= kTableBits && cols <= kTableBits) return std::make_unique<SearchOf<1, true>>(cells, rows, cols);
    switch ((std::max(rows, cols) + 63) / 64) {
        case 1:
            return std::make_unique<SearchOf<1, false>>(cells, rows, cols);
        case 2:
            return std::make_unique<SearchOf<2, false>>(cells, rows, cols);
        case 3:
            return std::make_unique<SearchOf<3, false>>(cells, rows, cols);
        default:
            return std::make_unique<SearchOf<4, false>>(cells, rows, cols);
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
