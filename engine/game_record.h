// A game as it is kept and handed on: the board's size, the look-ahead depth, who
// moved first and every domino placed, in order. The game model replays it; the game
// file stores it as text.
#pragma once

#include <vector>

#include "side.h"

namespace tileblock {

// One domino as the move notation writes it: "hK" is the computer's pair with its
// left cell at K, "vK" the human's pair with its top cell at K (cells row-major).
struct GameMove {
    Side side = Side::Human;
    int cell = 0;

    friend bool operator==(const GameMove&, const GameMove&) = default;
};

struct GameRecord {
    int rows = 0;
    int cols = 0;
    int level = 0;
    Side first = Side::Human;     // who was to move when the game started
    std::vector<GameMove> moves;  // in the order they were placed

    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

}  // namespace tileblock
