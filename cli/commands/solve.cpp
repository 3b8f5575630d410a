// solve: who wins the position with perfect play, for each side to move.
#include <chrono>
#include <iomanip>

#include "command.h"
#include "endgame.h"
#include "engine_session.h"
#include "interrupt.h"

namespace tileblock::cli {

int RunSolve(const Options& options, CommandIo& io) {
    EngineSession session(options.rows, options.cols, options.level);
    PlaceMoves(session.board(), options.moves);

    const std::uint64_t nodesBefore = EndgameNodes();
    const auto start = std::chrono::steady_clock::now();
    const bool computerToMoveWins = ToMoveWins(PLAYER_COMPUTER, InterruptFlag());
    const bool humanToMoveWins = ToMoveWins(PLAYER_HUMAN, InterruptFlag());
    ThrowIfInterrupted();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    io.out << "computer to move: " << (computerToMoveWins ? "computer" : "human") << " wins\n";
    io.out << "human to move: " << (humanToMoveWins ? "human" : "computer") << " wins\n";
    if (options.stats) {
        io.err << "time: " << std::fixed << std::setprecision(3) << elapsed.count()
               << " s, nodes: " << EndgameNodes() - nodesBefore << '\n';
    }
    return 0;
}

}  // namespace tileblock::cli
