// hint: every move of the human side on a given position, valued from its side.
#include <string>
#include <vector>

#include "command.h"
#include "engine_session.h"
#include "interrupt.h"
#include "look_ahead.h"
#include "turn.h"

namespace tileblock::cli {

int RunHint(const Options& options, CommandIo& io) {
    EngineSession session(options.rows, options.cols, options.level);
    PlaceMoves(session.board(), options.moves);

    const std::uint64_t before = HorizonEvaluations();
    std::vector<std::string> lines;
    const RootValuation valuation = ValueHumanMoves(session.board(), session.level(), {}, InterruptFlag());
    ThrowIfInterrupted();
    AppendHintLines(valuation, lines);
    const std::uint64_t evaluated = HorizonEvaluations() - before;

    for (const std::string& line : lines) io.out << line << '\n';
    if (options.stats) io.err << "evaluated: " << evaluated << '\n';
    return 0;
}

}  // namespace tileblock::cli
