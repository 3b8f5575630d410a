#include "endgame.h"

#include <algorithm>
#include <mutex>

#include "ban.h"
#include "look_ahead.h"
#include "search.h"
#include "solver.h"

namespace tileblock {
static_assert(solver::kMaxSide >= kMaxBoardSide, "the solver takes every board the game allows");

namespace {

// One solver for the program, so that the positions learnt while valuing one
// candidate serve the next ones and the following turns of the game. Its
// table is bounded; it uses every core for each call, so calls take turns.
struct SharedSolver {
    std::mutex mutex;
    solver::Solver solver;
};

SharedSolver& Shared() {
    static SharedSolver shared;
    return shared;
}

solver::Position PositionOf(const BAN& board) {
    solver::Position p{board.rows, board.cols, {}};
    p.covered.reserve(board.cells.size());
    for (const int cell : board.cells) p.covered.push_back(cell != 0 ? 1 : 0);
    return p;
}

}  // namespace

bool RootSearchesToEnd(const BAN& board, int depth) {
    return SearchesToEnd(depth, static_cast<int>(std::count(board.cells.begin(), board.cells.end(), 0)));
}

namespace {

// Hands the caller's stop flag to the shared solver for one call, and
// withdraws it on every way out.
class StopScope {
public:
    StopScope(solver::Solver& solver, const std::atomic<bool>* stop) : solver_(solver) { solver_.StopWhen(stop); }
    ~StopScope() { solver_.StopWhen(nullptr); }
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;

private:
    solver::Solver& solver_;
};

}  // namespace

bool ToMoveWins(const BAN& board, Side side, const std::atomic<bool>* stop) {
    if (board.rows < 1 || board.cols < 1) return false;  // no cell, no move
    SharedSolver& shared = Shared();
    std::lock_guard lock(shared.mutex);
    const StopScope scope(shared.solver, stop);
    return shared.solver.ToMoveWins(PositionOf(board), side);
}

std::vector<int> SolveCandidates(const BAN& board, const std::vector<int>& candidates, Side side,
                                 const ThinkProgress& progress, const std::atomic<bool>* stop) {
    const int second = side == Side::Computer ? 1 : board.cols;
    const solver::Side opponent = Opponent(side);
    solver::Position p = PositionOf(board);
    std::vector<int> values(candidates.size(), 0);

    SharedSolver& shared = Shared();
    std::lock_guard lock(shared.mutex);
    const StopScope scope(shared.solver, stop);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (stop != nullptr && stop->load()) break;
        const int cell = candidates[i];
        p.covered[cell] = p.covered[cell + second] = 1;
        const bool moverWins = !shared.solver.ToMoveWins(p, opponent);
        p.covered[cell] = p.covered[cell + second] = 0;
        const bool computerWins = (side == Side::Computer) == moverWins;
        values[i] = computerWins ? kWinValue : -kWinValue;
        if (progress) progress(static_cast<int>(i) + 1, static_cast<int>(candidates.size()));
    }
    return values;
}

int SolvedMoveValue(const BAN& board, int cell, Side side, int alpha, int beta) {
    return SolveCandidates(board, {cell}, side).front() > 0 ? beta : alpha;
}

std::uint64_t EndgameNodes() {
    SharedSolver& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return shared.solver.Nodes();
}

}  // namespace tileblock
