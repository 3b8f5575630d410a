// turn: the computer's move on a given position, with every candidate's value.
#include <string>
#include <vector>

#include "command.h"
#include "engine_session.h"
#include "interrupt.h"
#include "look_ahead.h"
#include "random.h"
#include "turn.h"

namespace tileblock::cli {

int RunTurn(const Options& options, CommandIo& io) {
    EngineSession session(options.rows, options.cols, options.level);
    PlaceMoves(session.board(), options.moves);
    // Must follow the session, whose constructor seeds the generator again and would undo the
    // skipped draws.
    SkipRandomDraws(options.draws);

    // The count is taken as a difference, so evaluations made earlier in this process are left
    // out.
    const std::uint64_t before = HorizonEvaluations();
    std::vector<std::string> lines;
    const RootValuation valuation = ValueComputerMoves(session.board(), session.level(), {}, InterruptFlag());
    // An interrupted search may return with moves not fully valued, so nothing is played or
    // printed from it.
    ThrowIfInterrupted();
    const int move = PlayComputerMove(session.board(), valuation, lines);
    const std::uint64_t evaluated = HorizonEvaluations() - before;

    for (const std::string& line : lines) io.out << line << '\n';
    io.out << "move: " << (move < 0 ? std::string("none") : std::to_string(move)) << '\n';
    if (options.stats) io.err << "evaluated: " << evaluated << '\n';
    return 0;
}

}  // namespace tileblock::cli
