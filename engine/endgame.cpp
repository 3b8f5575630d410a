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
    if (candidates.empty()) return {};  // also on a board with no cell, which the solver refuses
    SharedSolver& shared = Shared();
    std::lock_guard lock(shared.mutex);
    const StopScope scope(shared.solver, stop);
    const std::vector<bool> moverWins = shared.solver.MovesThatWin(PositionOf(board), side, candidates, progress);
    // A stopped call values fewer candidates: the rest stay 0.
    std::vector<int> values(candidates.size(), 0);
    for (std::size_t i = 0; i < moverWins.size(); ++i) {
        const bool computerWins = (side == Side::Computer) == moverWins[i];
        values[i] = computerWins ? kWinValue : -kWinValue;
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

void SetEndgameTableBytes(std::size_t bytes) {
    SharedSolver& shared = Shared();
    std::lock_guard lock(shared.mutex);
    shared.solver.SetTableBytes(bytes);
}

std::size_t EndgameTableBytes() {
    SharedSolver& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return shared.solver.TableBytes();
}

}  // namespace tileblock
