// The bit position plays and values each side's pairs through one template
// over the board's two views. On random boards of every line width it must
// agree with a plain count over the cells: the value after a move, worked out
// unplayed or played, and the position after the move is taken back.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bit_position.h"

namespace {

using tileblock::BitPosition;
using tileblock::Side;

// Horizontal pairs that fit minus vertical ones, each line packed greedily.
int PlainValue(const std::vector<int>& cells, int rows, int cols) {
    auto pairs = [&](int lines, int length, auto empty) {
        int total = 0;
        for (int line = 0; line < lines; ++line) {
            int run = 0;
            for (int i = 0; i <= length; ++i) {
                if (i < length && empty(line, i)) {
                    ++run;
                } else {
                    total += run / 2;
                    run = 0;
                }
            }
        }
        return total;
    };
    return pairs(rows, cols, [&](int r, int c) { return cells[r * cols + c] == 0; }) -
           pairs(cols, rows, [&](int c, int r) { return cells[r * cols + c] == 0; });
}

// Every word of every row and column, to compare positions by.
template <int W, bool Short>
std::vector<std::uint64_t> Words(const BitPosition<W, Short>& pos) {
    std::vector<std::uint64_t> words;
    for (int r = 0; r < pos.Rows(); ++r) words.insert(words.end(), pos.Row(r).w, pos.Row(r).w + W);
    for (int c = 0; c < pos.Cols(); ++c) words.insert(words.end(), pos.Col(c).w, pos.Col(c).w + W);
    return words;
}

template <int W, bool Short, Side S>
void CheckEveryMove(BitPosition<W, Short>& pos, std::vector<int> cells) {
    const int rows = pos.Rows(), cols = pos.Cols();
    const int down = tileblock::kDown<S>, right = tileblock::kRight<S>;
    const int before = pos.Value();
    for (int r = 0; r < pos.template MoveRows<S>(); ++r) {
        tileblock::ForEachBit(pos.template Moves<S>(r), [&](int c) {
            SCOPED_TRACE(::testing::Message() << "side " << static_cast<int>(S) << " at " << r << ", " << c);
            int& first = cells[r * cols + c];
            int& second = cells[(r + down) * cols + c + right];
            EXPECT_EQ(first, 0);
            EXPECT_EQ(second, 0);
            first = second = 1;
            const int after = PlainValue(cells, rows, cols);
            first = second = 0;
            EXPECT_EQ(pos.template ValueAfter<S>(r, c), after);
            const auto words = Words(pos);
            const auto undo = pos.template Place<S>(r, c);
            EXPECT_EQ(pos.Value(), after);
            EXPECT_FALSE(pos.Row(r).Has(c));
            EXPECT_FALSE(pos.Col(c + right).Has(r + down));
            pos.template Remove<S>(r, c, undo);
            EXPECT_EQ(pos.Value(), before);
            EXPECT_EQ(Words(pos), words);
            return !::testing::Test::HasFailure();
        });
    }
}

// A random board about a third full, both sides' moves checked on it.
template <int W, bool Short>
void CheckBoard(int rows, int cols, unsigned seed) {
    SCOPED_TRACE(::testing::Message() << rows << " x " << cols);
    std::mt19937 rng(seed);
    std::vector<int> cells(static_cast<std::size_t>(rows) * cols);
    for (int& cell : cells) cell = rng() % 3 == 0 ? 1 : 0;
    BitPosition<W, Short> pos(cells.data(), rows, cols);
    EXPECT_EQ(pos.Value(), PlainValue(cells, rows, cols));
    CheckEveryMove<W, Short, Side::Computer>(pos, cells);
    CheckEveryMove<W, Short, Side::Human>(pos, cells);
}

TEST(BitPosition, EachSidesMovesMatchAPlainCount) {
    CheckBoard<1, true>(9, 13, 1);
    CheckBoard<1, false>(40, 5, 2);
    CheckBoard<2, false>(3, 100, 3);
    CheckBoard<3, false>(150, 2, 4);
    CheckBoard<4, false>(2, 200, 5);
    CheckBoard<4, false>(200, 3, 6);
}

}  // namespace
