// Sets up the engine's process-wide state for one command and tears it down.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ban.h"
#include "options.h"

namespace tileblock::cli {

// Owns a fresh empty board of the requested size for the length of one
// command: makes it the engine's current game (UseGame) and re-seeds the
// generator as at program start, so every command starts from the same state
// however many ran before it in this process. The destructor clears the
// current game again. Only one session may exist at a time.
class EngineSession {
public:
    EngineSession(int rows, int cols, int level);
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    BAN& board() { return *board_; }
    int level() const { return level_; }  // the look-ahead depth

private:
    std::unique_ptr<BAN> board_;
    int level_;
};

// Places the tokens in order through BAN::Place. Throws UsageError naming the
// first token the board refuses; the tokens before it stay placed.
void PlaceMoves(BAN& board, const std::vector<MoveToken>& moves);

}  // namespace tileblock::cli
