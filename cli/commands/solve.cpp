// solve: who wins the position with perfect play, for each side to move or for one.
#include <chrono>
#include <iomanip>

#include "command.h"
#include "endgame.h"
#include "engine_session.h"

namespace tileblock::cli {

int RunSolve(const Options& options, CommandIo& io) {
    EngineSession session(options.rows, options.cols, options.level);
    PlaceMoves(session.board(), options.moves);

    const std::uint64_t nodesBefore = EndgameNodes();
    const auto start = std::chrono::steady_clock::now();
    if (options.toMove != ToMove::kHuman) {
        const bool computerWins = ToMoveWins(PLAYER_COMPUTER);
        io.out << "computer to move: " << (computerWins ? "computer" : "human") << " wins\n";
    }
    if (options.toMove != ToMove::kComputer) {
        const bool humanWins = ToMoveWins(PLAYER_HUMAN);
        io.out << "human to move: " << (humanWins ? "human" : "computer") << " wins\n";
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (options.stats) {
        io.err << "time: " << std::fixed << std::setprecision(3) << elapsed.count()
               << " s, nodes: " << EndgameNodes() - nodesBefore << '\n';
    }
    return 0;
}

}  // namespace tileblock::cli
