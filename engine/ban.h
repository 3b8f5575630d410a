// The board: one position of the game, its placement rules and its static value.
#pragma once

#include <vector>

#include "side.h"

// Player codes. A cell holds 0 when empty, else the code of the side covering it.
inline constexpr int PLAYER_COMPUTER = 1;  // horizontal pairs, drawn red
inline constexpr int PLAYER_HUMAN = 2;     // vertical pairs, drawn blue

// The side whose cells carry a board code.
constexpr tileblock::Side SideOfPlayer(int player) {
    return player == PLAYER_COMPUTER ? tileblock::Side::Computer : tileblock::Side::Human;
}

// The sides a board may have: above 200 a cell of the window's board picture is
// under two pixels and no click could land inside one.
inline constexpr int kMinBoardSide = 1;
inline constexpr int kMaxBoardSide = 200;

// One logged domino: `first` is always the smaller cell index (left or top cell).
struct MovePair {
    int first = 0;
    int second = 0;
};

// A rectangle of cells plus each side's dominoes in the order they were placed.
// Every change goes through Place and Remove, which keep the cells and the logs
// in agreement. Fields are public because the window and the engine read them.
class BAN {
public:
    std::vector<int> cells;               // rows * cols, row-major, 0 = empty
    std::vector<MovePair> humanMoves;     // capacity rows * cols; humanCount valid
    std::vector<MovePair> computerMoves;  // capacity rows * cols; computerCount valid
    int humanCount = 0;
    int computerCount = 0;
    int rows = 0;
    int cols = 0;

    // Throws std::invalid_argument for a negative dimension.
    BAN(int rows, int cols);
    BAN(const BAN&) = delete;
    BAN& operator=(const BAN&) = delete;

    // Validates the domino (cells a and b in either order) for `player` and
    // records it. Refuses codes other than PLAYER_COMPUTER and PLAYER_HUMAN.
    // A refusal returns false and leaves the board untouched.
    bool Place(int a, int b, int player);

    // Takes back a domino that stands in `player`'s log; false if it does not.
    bool Remove(int a, int b, int player);

    // Greedy packing count from the computer's point of view: horizontal pairs
    // that still fit minus vertical pairs that still fit. Reads cells only.
    int Evaluate() const;

    int CellCount() const { return rows * cols; }
};
