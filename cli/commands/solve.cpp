// solve: who wins the position with perfect play, for each side to move or for one.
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
    // Both answers are found before either is printed: a search stopped by Ctrl+C
    // prints nothing of a verdict.
    const bool askComputer = options.toMove != ToMove::kHuman;
    const bool askHuman = options.toMove != ToMove::kComputer;
    const BAN& board = session.board();
    const bool computerWins = askComputer && ToMoveWins(board, Side::Computer, InterruptFlag());
    const bool humanWins = askHuman && ToMoveWins(board, Side::Human, InterruptFlag());
    ThrowIfInterrupted();
    if (askComputer) io.out << "computer to move: " << (computerWins ? "computer" : "human") << " wins\n";
    if (askHuman) io.out << "human to move: " << (humanWins ? "human" : "computer") << " wins\n";
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (options.stats) {
        io.err << "time: " << std::fixed << std::setprecision(3) << elapsed.count()
               << " s, nodes: " << EndgameNodes() - nodesBefore << '\n';
    }
    return 0;
}

}  // namespace tileblock::cli
