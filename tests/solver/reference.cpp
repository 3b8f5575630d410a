/*
 * Plays the domino game by its bare rules, as a yardstick and a source of random boards.
 * LegalMoves defines what may be played, and both the recursive search and the game generator draw
 * their moves from it. A cell counts as empty only when its covered flag is 0. The public
 * questions work on copies of the board, because the search plays and takes back moves in place.
 */
#include "reference.h"

#include <algorithm>

namespace solver_test {

using solver::Position;
using solver::Side;

std::vector<int> LegalMoves(const Position& p, Side side) {
    std::vector<int> moves;
    for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < p.cols; ++c) {
            const int i = r * p.cols + c;
            if (side == Side::Computer) {
                if (c + 1 < p.cols && p.covered[i] == 0 && p.covered[i + 1] == 0) moves.push_back(i);
            } else {
                if (r + 1 < p.rows && p.covered[i] == 0 && p.covered[i + p.cols] == 0) moves.push_back(i);
            }
        }
    }
    return moves;
}

// Expects a cell from LegalMoves for the same side; nothing here checks the second cell against
// the board's edge.
void Play(Position& p, Side side, int cell) {
    p.covered[cell] = 1;
    p.covered[side == Side::Computer ? cell + 1 : cell + p.cols] = 1;
}

int EmptyCells(const Position& p) {
    int n = 0;
    for (const auto c : p.covered) n += c == 0 ? 1 : 0;
    return n;
}

std::string Describe(const Position& p) {
    std::string s = std::to_string(p.rows) + "x" + std::to_string(p.cols) + "\n";
    for (int r = 0; r < p.rows; ++r) {
        bool any = false;
        std::string line;
        for (int c = 0; c < p.cols; ++c) {
            const bool empty = p.covered[r * p.cols + c] == 0;
            any = any || empty;
            line += empty ? '.' : '#';
        }
        if (any || p.rows <= 10) s += "row " + std::to_string(r) + ": " + line + "\n";
    }
    return s;
}

bool Reference::Wins(Position& p, bool horizontal) {
    // The row count separates boards with equal cells but different shapes, such as a full 2x3 and
    // a full 3x2.
    std::string key(p.covered.begin(), p.covered.end());
    key += static_cast<char>(horizontal ? 'h' : 'v');
    key += std::to_string(p.rows);
    if (const auto found = known_.find(key); found != known_.end()) return found->second;
    const Side side = horizontal ? Side::Computer : Side::Human;
    const int other = horizontal ? 1 : p.cols;
    bool wins = false;
    for (const int cell : LegalMoves(p, side)) {
        p.covered[cell] = 1;
        p.covered[cell + other] = 1;
        const bool opponentWins = Wins(p, !horizontal);
        // The move is taken back before the result is used, so the board is unchanged even when
        // the loop breaks early, and onSolved sees the position that was asked about.
        p.covered[cell] = 0;
        p.covered[cell + other] = 0;
        if (!opponentWins) {
            wins = true;
            break;
        }
    }
    // Runs after the recursion, so positions searched below this one are reported before it.
    if (onSolved) onSolved(p, side, wins);
    known_.emplace(std::move(key), wins);
    return wins;
}

bool Reference::ToMoveWins(const Position& p, Side toMove) {
    Position copy = p;
    return Wins(copy, toMove == Side::Computer);
}

std::vector<bool> Reference::MovesThatWin(const Position& p, Side mover) {
    std::vector<bool> result;
    for (const int cell : LegalMoves(p, mover)) {
        Position next = p;
        Play(next, mover, cell);
        // Results follow the order of LegalMoves, one per move, so callers can match them by
        // index; a side without moves gets an empty vector.
        result.push_back(!Wins(next, mover != Side::Computer));
    }
    return result;
}

Position RandomGamePosition(int rows, int cols, int maxEmpty, std::mt19937& rng) {
    Position p{rows, cols, std::vector<std::uint8_t>(static_cast<std::size_t>(rows) * cols, 0)};
    Side side = rng() % 2 == 0 ? Side::Computer : Side::Human;
    // A domino covers two cells, so the count can end one below the limit: 25 cells with a limit
    // of 20 go 23, 21, 19.
    while (EmptyCells(p) > maxEmpty) {
        std::vector<int> moves = LegalMoves(p, side);
        if (moves.empty()) {
            // Let the other side go on so that the cells left still form real shapes.
            side = side == Side::Computer ? Side::Human : Side::Computer;
            moves = LegalMoves(p, side);
            if (moves.empty()) break;
        }
        Play(p, side, moves[rng() % moves.size()]);
        side = side == Side::Computer ? Side::Human : Side::Computer;
    }
    // Fill single cells at random until few enough are left (a stuck side can leave many).
    while (EmptyCells(p) > maxEmpty) {
        // Scans on from a random cell, wrapping at the end, to the next empty one. With a limit of
        // 0 or more, the outer condition guarantees that one exists.
        std::size_t i = rng() % p.covered.size();
        while (p.covered[i] != 0) i = (i + 1) % p.covered.size();
        p.covered[i] = 1;
    }
    return p;
}

Position RandomPatchPosition(int rows, int cols, int maxEmpty, std::mt19937& rng) {
    Position p{rows, cols, std::vector<std::uint8_t>(static_cast<std::size_t>(rows) * cols, 1)};
    const int patches = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < patches; ++k) {
        const int h = 1 + static_cast<int>(rng() % std::min(rows, 5));
        const int w = 1 + static_cast<int>(rng() % std::min(cols, 6));
        // The height never exceeds rows, so the modulus is at least 1 and the patch stays on the
        // board.
        const int top = static_cast<int>(rng() % (rows - h + 1));
        const int left = static_cast<int>(rng() % (cols - w + 1));
        for (int r = top; r < top + h; ++r) {
            for (int c = left; c < left + w; ++c) {
                // Recounting before each cell keeps the limit exact when patches overlap, since
                // reopening an open cell adds nothing.
                if (EmptyCells(p) < maxEmpty) p.covered[r * cols + c] = 0;
            }
        }
    }
    // Knock out a few cells for irregular shapes.
    for (int k = static_cast<int>(rng() % 4); k > 0; --k) p.covered[rng() % p.covered.size()] = 1;
    return p;
}

}  // namespace solver_test
