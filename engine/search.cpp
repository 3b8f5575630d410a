#include "search.h"

#include <algorithm>
#include <array>
#include <bit>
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
    // positions for one turn. But a move changes one or two rows and one or
    // two columns, and a reply's value changes only when the reply lies in
    // them. So the replies on the root position are valued once, keeping the
    // three best of each line (a move can spoil at most two of them); a root
    // move then takes the best unspoilt one of every line it leaves alone and
    // values afresh only the replies in the lines it changes. The value, and
    // the count of positions valued, are those of the plain walk: when the
    // walk would have cut off, it is run itself, so that it counts up to the cut.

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

    static bool Has(const Line<W>& line, int bit) {
        return bit >= 0 && bit < 64 * W && ((line.w[bit >> 6] >> (bit & 63)) & 1) != 0;
    }

    static int Count(const Line<W>& line) {
        int n = 0;
        for (int i = 0; i < W; ++i) n += std::popcount(line.w[i]);
        return n;
    }

    // The human's replies on the root position, their gain for the human.
    void KeepHumanReplies() {
        humanReplies_.assign(static_cast<std::size_t>(pos_.Rows()), LineBest{});
        const int value = pos_.Value();
        for (int rr = 0; rr + 1 < pos_.Rows(); ++rr) {
            ForEachBit(pos_.VerticalMoves(rr), [&](int k) {
                Keep(humanReplies_[rr], {pos_.ValueAfterVertical(rr, k) - value, k});
                return true;
            });
        }
        humanRepliesKept_ = true;
    }

    // The computer's replies on the root position, their gain for the computer.
    void KeepComputerReplies() {
        computerReplies_.assign(static_cast<std::size_t>(pos_.Rows()), LineBest{});
        const int value = pos_.Value();
        for (int rr = 0; rr < pos_.Rows(); ++rr) {
            ForEachBit(pos_.HorizontalMoves(rr), [&](int k) {
                Keep(computerReplies_[rr], {value - pos_.ValueAfterHorizontal(rr, k), k});
                return true;
            });
        }
        computerRepliesKept_ = true;
    }

    // Computer(r, c, alpha, beta, 1) on the root position.
    int ComputerRootAtOne(int r, int c, int alpha, int beta) {
        if (!humanRepliesKept_) KeepHumanReplies();
        const auto undo = pos_.PlaceHorizontal(r, c);
        // The move changed row r (the replies between rows r - 1 and r, and
        // r and r + 1) and columns c and c + 1.
        const int value = pos_.Value();
        int least = INT_MAX;
        std::uint64_t count = 0;
        for (int rr = 0; rr + 1 < pos_.Rows(); ++rr) {
            const Line<W> moves = pos_.VerticalMoves(rr);
            if (rr == r - 1 || rr == r) {
                ForEachBit(moves, [&](int k) {
                    ++count;
                    least = std::min(least, pos_.ValueAfterVertical(rr, k));
                    return true;
                });
                continue;
            }
            count += Count(moves);
            for (const int k : {c, c + 1}) {
                if (Has(moves, k)) least = std::min(least, pos_.ValueAfterVertical(rr, k));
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
        if (!computerRepliesKept_) KeepComputerReplies();
        const auto undo = pos_.PlaceVertical(r, c);
        // The move changed rows r and r + 1 and column c, and with it the
        // replies on columns c - 1 and c of every other row.
        const int value = pos_.Value();
        int greatest = INT_MIN;
        std::uint64_t count = 0;
        for (int rr = 0; rr < pos_.Rows(); ++rr) {
            const Line<W> moves = pos_.HorizontalMoves(rr);
            if (rr == r || rr == r + 1) {
                ForEachBit(moves, [&](int k) {
                    ++count;
                    greatest = std::max(greatest, pos_.ValueAfterHorizontal(rr, k));
                    return true;
                });
                continue;
            }
            count += Count(moves);
            for (const int k : {c - 1, c}) {
                if (Has(moves, k)) greatest = std::max(greatest, pos_.ValueAfterHorizontal(rr, k));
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
    std::vector<LineBest> humanReplies_;     // by the upper row of the reply
    std::vector<LineBest> computerReplies_;  // by the reply's row
    bool humanRepliesKept_ = false;
    bool computerRepliesKept_ = false;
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
