#include "move_history.h"

#include <algorithm>

#include "ban.h"

void MoveHistory::Record(int player, int a, int b) { placed_.push_back({player, std::min(a, b), std::max(a, b)}); }

bool MoveHistory::CanTakeBack() const {
    return std::any_of(placed_.begin(), placed_.end(), [](const Placed& move) { return move.player == PLAYER_HUMAN; });
}

bool MoveHistory::TakeBack(BAN& board) {
    if (!CanTakeBack()) return false;
    // Newest first: each removal takes the last entry of its side's log, so
    // the entries that stay keep their places.
    for (;;) {
        const Placed move = placed_.back();
        placed_.pop_back();
        board.Remove(move.a, move.b, move.player);
        if (move.player == PLAYER_HUMAN) return true;
    }
}
