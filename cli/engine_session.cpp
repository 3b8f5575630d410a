/*
 * Binds a board owned by the session to the engine's current game, and places the listed moves on
 * a board one by one, stopping at the first refusal.
 */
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
    // Clears the current game only while it is still this session's board; another one made
    // current since then is left alone.
    if (Board == board_.get()) UseGame(nullptr, 0);
}

void PlaceMoves(BAN& board, const std::vector<MoveToken>& moves) {
    for (const MoveToken& move : moves) {
        const Placement placement = PlaceMoveToken(board, move);
        if (placement != Placement::kPlaced) {
            throw UsageError("illegal move " + Quoted(move.text) +
                             " in --moves: " + RefusalReason(board, move, placement));
        }
    }
}

}  // namespace tileblock::cli
