#include "endgame.h"

#include <algorithm>
#include <mutex>

#include "ban.h"
#include "game_state.h"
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

solver::Position CurrentPosition() {
    solver::Position p{RowCount, ColCount, {}};
    p.covered.reserve(Board->cells.size());
    for (const int cell : Board->cells) p.covered.push_back(cell != 0 ? 1 : 0);
    return p;
}

}  // namespace

bool RootSearchesToEnd(int depth) {
    return SearchesToEnd(depth, static_cast<int>(std::count(Board->cells.begin(), Board->cells.end(), 0)));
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

bool ToMoveWins(int player, const std::atomic<bool>* stop) {
    if (RowCount < 1 || ColCount < 1) return false;  // no cell, no move
    SharedSolver& shared = Shared();
    std::lock_guard lock(shared.mutex);
    const StopScope scope(shared.solver, stop);
    return shared.solver.ToMoveWins(CurrentPosition(), SideOfPlayer(player));
}

std::vector<int> SolveCandidates(const std::vector<int>& candidates, int player, const ThinkProgress& progress,
                                 const std::atomic<bool>* stop) {
    if (candidates.empty()) return {};  // also on a board with no cell, which the solver refuses
    SharedSolver& shared = Shared();
    std::lock_guard lock(shared.mutex);
    const StopScope scope(shared.solver, stop);
    const std::vector<bool> moverWins =
        shared.solver.MovesThatWin(CurrentPosition(), SideOfPlayer(player), candidates, progress);
    // A stopped call values fewer candidates: the rest stay 0.
    std::vector<int> values(candidates.size(), 0);
    for (std::size_t i = 0; i < moverWins.size(); ++i) {
        const bool computerWins = (player == PLAYER_COMPUTER) == moverWins[i];
        values[i] = computerWins ? kWinValue : -kWinValue;
    }
    return values;
}

int SolvedMoveValue(int cell, int player, int alpha, int beta) {
    return SolveCandidates({cell}, player).front() > 0 ? beta : alpha;
}

std::uint64_t EndgameNodes() {
    SharedSolver& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return shared.solver.Nodes();
}

}  // namespace tileblock
