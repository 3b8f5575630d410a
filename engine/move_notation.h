// The move notation that the command line's --moves and the game file share:
// "h12" is the computer's domino on cells 12 and 13, "v3" the human's on cells 3
// and 3 + C (C columns); a list separates its moves by spaces, tabs or commas.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ban.h"
#include "game_record.h"

namespace tileblock {

// One word of the notation as written. The cell is kept as a wide number so that
// an index beyond any board is reported as such, not wrapped.
struct MoveToken {
    std::string text;
    int player = 0;          // PLAYER_COMPUTER for hK, PLAYER_HUMAN for vK
    std::uint64_t cell = 0;  // K; saturates at the largest uint64 value
};

// The words of a move list, in order; empty words are skipped.
std::vector<std::string_view> SplitMoveList(std::string_view text);

// Reads one word as hK or vK. A cell too large for any board is still well
// formed: the board refuses it later with a message saying so. False if the word
// is neither, leaving `token` unspecified.
bool ReadMoveWord(std::string_view word, MoveToken& token);

// What the notation allows, for messages: "hK (computer, ...) or vK (...)".
std::string_view MoveNotationHint();

// Why a token was or was not placed.
enum class Placement { kPlaced, kNoSuchCell, kNotFree };

// Places the token through BAN::Place. On a refusal the board is unchanged.
Placement PlaceMoveToken(BAN& board, const MoveToken& move);

// Says why `board` refused `move`, e.g. "cells 4 and 5 are not a free horizontal
// pair on this 5x5 board"; `placement` is what PlaceMoveToken returned.
std::string RefusalReason(const BAN& board, const MoveToken& move, Placement placement);

// A placed token as a game's move (its cell fits the board, hence an int).
GameMove ToGameMove(const MoveToken& move);

// The move in the notation: "h12" or "v3".
std::string FormatMove(const GameMove& move);

}  // namespace tileblock
