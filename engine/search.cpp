#include "search.h"

#include <algorithm>
#include <stdexcept>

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
        return Computer(cell / pos_.Cols(), cell % pos_.Cols(), alpha, beta, RootDepth(depth, emptyCells));
    }

    int HumanMoveValue(int cell, int alpha, int beta, int depth) override {
        return Human(cell / pos_.Cols(), cell % pos_.Cols(), alpha, beta, RootDepth(depth, emptyCells));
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

    BitPosition<W, Short> pos_;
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
