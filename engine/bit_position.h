// A position mirrored as bit sets of empty cells, by rows and by columns, with
// the greedy packing count of every line kept up to date as dominoes come and go.
// The search plays its trial moves here instead of on the logged board.
#pragma once

#include "packing.h"

namespace tileblock {

// Short: every line has at most kTableBits cells, so its packing count is
// always one table lookup.
template <int W, bool Short = false>
class BitPosition {
public:
    static constexpr int kMaxLines = 64 * W;

    // cells: rows * cols, row-major, 0 = empty. Needs rows, cols <= 64 * W.
    BitPosition(const int* cells, int rows, int cols) : rows_(rows), cols_(cols) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (cells[r * cols + c] == 0) {
                    row_[r].Set(c);
                    col_[c].Set(r);
                }
            }
        }
        for (int r = 0; r < rows; ++r) horizontal_ += rowPairs_[r] = Pairs(row_[r]);
        for (int c = 0; c < cols; ++c) vertical_ += colPairs_[c] = Pairs(col_[c]);
    }

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }

    // What Evaluate gives: horizontal pairs that fit minus vertical ones.
    int Value() const { return horizontal_ - vertical_; }

    // Line counts that a move changes, saved so that taking it back is cheap.
    struct Undo {
        int row0, row1, col0, col1;
    };

    // The empty cells of row r (bit c) and of column c (bit r).
    const Line<W>& Row(int r) const { return row_[r]; }
    const Line<W>& Col(int c) const { return col_[c]; }

    // Left cells of the computer's free pairs in row r.
    Line<W> HorizontalMoves(int r) const { return PairStarts(row_[r]); }
    // Top cells of the human's free pairs between rows r and r + 1.
    Line<W> VerticalMoves(int r) const { return row_[r] & row_[r + 1]; }

    // Value after the computer's pair at (r, c), worked out without playing it.
    int ValueAfterHorizontal(int r, int c) const {
        if constexpr (W == 1) {
            // One word per line: masks instead of bit-by-bit clears.
            const std::uint64_t pair = ~(std::uint64_t{3} << c);
            const std::uint64_t cell = ~(std::uint64_t{1} << r);
            const int h = horizontal_ - rowPairs_[r] + WordPairs(row_[r].w[0] & pair);
            const int v = vertical_ - colPairs_[c] - colPairs_[c + 1] + WordPairs(col_[c].w[0] & cell) +
                          WordPairs(col_[c + 1].w[0] & cell);
            return h - v;
        } else {
            Line<W> row = row_[r];
            row.Clear(c);
            row.Clear(c + 1);
            Line<W> left = col_[c];
            left.Clear(r);
            Line<W> right = col_[c + 1];
            right.Clear(r);
            const int h = horizontal_ - rowPairs_[r] + Pairs(row);
            const int v = vertical_ - colPairs_[c] - colPairs_[c + 1] + Pairs(left) + Pairs(right);
            return h - v;
        }
    }

    // Value after the human's pair at (r, c), worked out without playing it.
    int ValueAfterVertical(int r, int c) const {
        if constexpr (W == 1) {
            const std::uint64_t cell = ~(std::uint64_t{1} << c);
            const std::uint64_t pair = ~(std::uint64_t{3} << r);
            const int h = horizontal_ - rowPairs_[r] - rowPairs_[r + 1] + WordPairs(row_[r].w[0] & cell) +
                          WordPairs(row_[r + 1].w[0] & cell);
            const int v = vertical_ - colPairs_[c] + WordPairs(col_[c].w[0] & pair);
            return h - v;
        } else {
            Line<W> top = row_[r];
            top.Clear(c);
            Line<W> bottom = row_[r + 1];
            bottom.Clear(c);
            Line<W> col = col_[c];
            col.Clear(r);
            col.Clear(r + 1);
            const int h = horizontal_ - rowPairs_[r] - rowPairs_[r + 1] + Pairs(top) + Pairs(bottom);
            const int v = vertical_ - colPairs_[c] + Pairs(col);
            return h - v;
        }
    }

    Undo PlaceHorizontal(int r, int c) {
        const Undo undo{rowPairs_[r], 0, colPairs_[c], colPairs_[c + 1]};
        row_[r].Clear(c);
        row_[r].Clear(c + 1);
        col_[c].Clear(r);
        col_[c + 1].Clear(r);
        Recount(r, c, c + 1);
        return undo;
    }

    void RemoveHorizontal(int r, int c, const Undo& undo) {
        row_[r].Set(c);
        row_[r].Set(c + 1);
        col_[c].Set(r);
        col_[c + 1].Set(r);
        horizontal_ += undo.row0 - rowPairs_[r];
        vertical_ += undo.col0 - colPairs_[c] + undo.col1 - colPairs_[c + 1];
        rowPairs_[r] = undo.row0;
        colPairs_[c] = undo.col0;
        colPairs_[c + 1] = undo.col1;
    }

    Undo PlaceVertical(int r, int c) {
        const Undo undo{rowPairs_[r], rowPairs_[r + 1], colPairs_[c], 0};
        row_[r].Clear(c);
        row_[r + 1].Clear(c);
        col_[c].Clear(r);
        col_[c].Clear(r + 1);
        RecountVertical(r, c);
        return undo;
    }

    void RemoveVertical(int r, int c, const Undo& undo) {
        row_[r].Set(c);
        row_[r + 1].Set(c);
        col_[c].Set(r);
        col_[c].Set(r + 1);
        horizontal_ += undo.row0 - rowPairs_[r] + undo.row1 - rowPairs_[r + 1];
        vertical_ += undo.col0 - colPairs_[c];
        rowPairs_[r] = undo.row0;
        rowPairs_[r + 1] = undo.row1;
        colPairs_[c] = undo.col0;
    }

private:
    static int WordPairs(std::uint64_t word) {
        if constexpr (Short) {
            return kShortLinePairs[word];
        } else {
            return GreedyPairs(Line<1>{{word}});
        }
    }

    static int Pairs(const Line<W>& line) {
        if constexpr (Short) {
            return kShortLinePairs[line.w[0]];
        } else {
            return GreedyPairs(line);
        }
    }

    void Recount(int r, int c0, int c1) {
        horizontal_ -= rowPairs_[r];
        horizontal_ += rowPairs_[r] = Pairs(row_[r]);
        vertical_ -= colPairs_[c0] + colPairs_[c1];
        vertical_ += colPairs_[c0] = Pairs(col_[c0]);
        vertical_ += colPairs_[c1] = Pairs(col_[c1]);
    }

    void RecountVertical(int r, int c) {
        horizontal_ -= rowPairs_[r] + rowPairs_[r + 1];
        horizontal_ += rowPairs_[r] = Pairs(row_[r]);
        horizontal_ += rowPairs_[r + 1] = Pairs(row_[r + 1]);
        vertical_ -= colPairs_[c];
        vertical_ += colPairs_[c] = Pairs(col_[c]);
    }

    int rows_;
    int cols_;
    Line<W> row_[kMaxLines] = {};  // bit c of row r: cell (r, c) is empty
    Line<W> col_[kMaxLines] = {};  // bit r of column c: cell (r, c) is empty
    int rowPairs_[kMaxLines] = {};
    int colPairs_[kMaxLines] = {};
    int horizontal_ = 0;
    int vertical_ = 0;
};

}  // namespace tileblock
