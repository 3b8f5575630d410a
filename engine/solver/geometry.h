// The shape of a board held in one word, and a position on it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "../side.h"
#include "board_view.h"

namespace solver::detail {

// The index of a side in the per-side arrays: its view (the board as it is for the
// horizontal player, transposed for the vertical one), its words, its safe cells.
constexpr int SideIndex(tileblock::Side side) { return static_cast<int>(side); }

// The cells of an h x w board in the five words a position keeps: the board as it
// is (the horizontal player's view), transposed (the vertical player's view), and
// the board mirrored left-right, top-bottom and both, for the table's symmetry.
template <class B>
struct Geometry {
    int h = 0;
    int w = 0;
    Orient<B> view[2];
    std::vector<std::array<B, 5>> cell;     // by cell index r * w + c
    std::vector<std::array<B, 5>> move[2];  // by left cell in the view of the side that plays it
    std::vector<int> real[2];               // view bit -> cell index
    std::vector<int> across[2];             // view bit -> bit of the same cell in the other view
    std::vector<int> place[2];              // view bit -> rank of a move with that left cell (see PlaceRank)

    Geometry(int rows, int cols);

    // Among moves the counts rank alike, which to try first (the higher rank): the
    // inner lines before the edges, and a move and its mirror images alike.
    static int PlaceRank(const Orient<B>& o, int r, int c);

private:
    static std::array<B, 5> Union(const std::array<B, 5>& a, const std::array<B, 5>& b);
};

template <class B>
struct State {
    B board[5] = {};  // empty cells, in the five words of Geometry
    int reserve = 0;  // free moves: > 0 the horizontal player's, < 0 the vertical player's

    void Fill(const std::array<B, 5>& bits) {
        for (int k = 0; k < 5; ++k) board[k] &= ~bits[k];
    }

    // `empty`: g.h * g.w cells, row-major, nonzero = empty.
    static State FromEmpty(const Geometry<B>& g, const std::vector<std::uint8_t>& empty, int reserve);
};

}  // namespace solver::detail
