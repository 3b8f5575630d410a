// Rewriting a large board as a small one with the same game.
//
// Two empty cells interact only when they are neighbours, so a position is the sum
// of its regions (groups of empty cells joined through neighbours), and where the
// regions stand on the board does not matter as long as each keeps its shape and
// stays apart from the others. Regions scattered over a 200 x 200 board late in a
// game therefore fit, side by side with a filled cell between them, on a board of
// a few dozen cells that the fast search handles.
#pragma once

#include <cstdint>
#include <vector>

namespace solver::detail {

struct Layout {
    int rows = 0;
    int cols = 0;
    std::vector<std::uint8_t> empty;  // rows * cols, row-major, nonzero = empty
    int reserve = 0;                  // free moves: > 0 the horizontal player's, < 0 the vertical one's
};

// Fills every maximal line of empty cells (a row run for the horizontal player, a
// column run for the vertical one) that the other player can never enter, and adds
// its floor(length / 2) moves to `reserve`. Cells that nobody can fill go too.
void StripOneSidedLines(int rows, int cols, std::vector<std::uint8_t>& empty, int& reserve);

// Places the regions of `empty` on a board of at most `maxCells` cells. False when
// they do not fit. `out.reserve` is `reserve`.
bool PackRegions(int rows, int cols, const std::vector<std::uint8_t>& empty, int reserve, int maxCells, Layout& out);

}  // namespace solver::detail
