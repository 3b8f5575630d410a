#include "engine_session.h"

#include "game_state.h"
#include "random.h"
#include "usage_error.h"

namespace tileblock::cli {

EngineSession::EngineSession(int rows, int cols, int level) : board_(std::make_unique<BAN>(rows, cols)), level_(level) {
    UseGame(board_.get(), level);
    SeedRandom(1);
}

EngineSession::~EngineSession() {
    if (Board == board_.get()) UseGame(nullptr, 0);
}

void PlaceMoves(BAN& board, const std::vector<MoveToken>& moves) {
    const auto cellCount = static_cast<std::uint64_t>(board.rows) * board.cols;
    for (const MoveToken& move : moves) {
        const bool horizontal = move.player == PLAYER_COMPUTER;
        const std::uint64_t step = horizontal ? 1 : static_cast<std::uint64_t>(board.cols);
        // Both cells must lie on the board before they are handed to Place as ints.
        const bool onBoard = move.cell < cellCount && move.cell + step < cellCount;
        const std::string boardName = std::to_string(board.rows) + "x" + std::to_string(board.cols) + " board";
        if (move.cell >= cellCount) {
            throw UsageError("illegal move " + Quoted(move.text) + " in --moves: there is no cell " +
                             std::to_string(move.cell) + " on this " + boardName);
        }
        if (!onBoard || !board.Place(static_cast<int>(move.cell), static_cast<int>(move.cell + step), move.player)) {
            throw UsageError("illegal move " + Quoted(move.text) + " in --moves: cells " + std::to_string(move.cell) +
                             " and " + std::to_string(move.cell + step) + " are not a free " +
                             (horizontal ? "horizontal" : "vertical") + " pair on this " + boardName);
        }
    }
}

}  // namespace tileblock::cli
