// The order in which the dominoes of a game went onto the board, so that the
// human's last move can be taken back together with the replies that followed.
#pragma once

#include <vector>

class BAN;

class MoveHistory {
public:
    // Notes a domino that Place has just put on the board: the two cells in
    // either order, and the side that placed it.
    void Record(int player, int a, int b);

    // Forgets every move (a new, empty board).
    void Clear() { placed_.clear(); }

    // Whether the human has a move on the board that can be taken back. The
    // computer's moves before the human's first are the game's opening and
    // are never taken back alone.
    bool CanTakeBack() const;

    // Takes the human's last domino off `board` together with every domino
    // placed after it, newest first, so that the cells and both move logs are
    // as they were just before that move. False, with nothing changed, when
    // the human has no move to take back.
    bool TakeBack(BAN& board);

    int Count() const { return static_cast<int>(placed_.size()); }

private:
    struct Placed {
        int player;
        int a;
        int b;
    };
    std::vector<Placed> placed_;
};
