// A position mirrored as bit sets of empty cells, by rows and by columns, with
// the greedy packing count of every line kept up to date as dominoes come and go.
// The search plays its trial moves here instead of on the logged board.
//
// The two views are one another's transpose: the computer's pairs lie along
// rows and across columns, the human's along columns and across rows. So the
// moves are written once, for a side S, on "S's lines" (the lines its pairs
// lie along) and "the lines across" (the other side's).
#pragma once

#include <cstdint>

#include "packing.h"
#include "side.h"

namespace tileblock {

// The second cell of a pair of side S lies kDown<S> rows and kRight<S>
// columns from its first.
template <Side S>
inline constexpr int kDown = S == Side::Human ? 1 : 0;
template <Side S>
inline constexpr int kRight = S == Side::Computer ? 1 : 0;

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
                    lines_[kRows][r].Set(c);
                    lines_[kCols][c].Set(r);
                }
            }
        }
        for (int r = 0; r < rows; ++r) total_[kRows] += pairs_[kRows][r] = Pairs(lines_[kRows][r]);
        for (int c = 0; c < cols; ++c) total_[kCols] += pairs_[kCols][c] = Pairs(lines_[kCols][c]);
    }

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }

    // What Evaluate gives: horizontal pairs that fit minus vertical ones.
    int Value() const { return total_[kRows] - total_[kCols]; }

    // Line counts that a move changes, saved so that taking it back is cheap:
    // the line the pair lies along and the two lines across it.
    struct Undo {
        int along, across0, across1;
    };

    // The empty cells of row r (bit c) and of column c (bit r).
    const Line<W>& Row(int r) const { return lines_[kRows][r]; }
    const Line<W>& Col(int c) const { return lines_[kCols][c]; }

    // S's free pairs whose first cell is in row r, by column: the left cells
    // of the computer's, the top cells of the human's between rows r and r + 1.
    // Both sides list them by rows so that replies come in row-major order.
    template <Side S>
    Line<W> Moves(int r) const {
        if constexpr (S == Side::Computer) {
            return PairStarts(Row(r));
        } else {
            return Row(r) & Row(r + 1);
        }
    }

    // The rows that can hold the first cell of a pair of S.
    template <Side S>
    int MoveRows() const {
        return rows_ - kDown<S>;
    }

    // Value after S's pair at (r, c), worked out without playing it.
    template <Side S>
    int ValueAfter(int r, int c) const {
        constexpr int s = Index(S), o = Index(Opponent(S));
        const auto [a, b] = Along<S>(r, c);
        int along, across;
        if constexpr (W == 1) {
            // One word per line: masks instead of bit-by-bit clears.
            const std::uint64_t pair = ~(std::uint64_t{3} << b);
            const std::uint64_t cell = ~(std::uint64_t{1} << a);
            along = total_[s] - pairs_[s][a] + WordPairs(lines_[s][a].w[0] & pair);
            across = total_[o] - pairs_[o][b] - pairs_[o][b + 1] + WordPairs(lines_[o][b].w[0] & cell) +
                     WordPairs(lines_[o][b + 1].w[0] & cell);
        } else {
            Line<W> line = lines_[s][a];
            line.Clear(b);
            line.Clear(b + 1);
            Line<W> first = lines_[o][b];
            first.Clear(a);
            Line<W> second = lines_[o][b + 1];
            second.Clear(a);
            along = total_[s] - pairs_[s][a] + Pairs(line);
            across = total_[o] - pairs_[o][b] - pairs_[o][b + 1] + Pairs(first) + Pairs(second);
        }
        return S == Side::Computer ? along - across : across - along;
    }

    template <Side S>
    Undo Place(int r, int c) {
        constexpr int s = Index(S), o = Index(Opponent(S));
        const auto [a, b] = Along<S>(r, c);
        const Undo undo{pairs_[s][a], pairs_[o][b], pairs_[o][b + 1]};
        lines_[s][a].Clear(b);
        lines_[s][a].Clear(b + 1);
        lines_[o][b].Clear(a);
        lines_[o][b + 1].Clear(a);
        total_[s] -= pairs_[s][a];
        total_[s] += pairs_[s][a] = Pairs(lines_[s][a]);
        total_[o] -= pairs_[o][b] + pairs_[o][b + 1];
        total_[o] += pairs_[o][b] = Pairs(lines_[o][b]);
        total_[o] += pairs_[o][b + 1] = Pairs(lines_[o][b + 1]);
        return undo;
    }

    template <Side S>
    void Remove(int r, int c, const Undo& undo) {
        constexpr int s = Index(S), o = Index(Opponent(S));
        const auto [a, b] = Along<S>(r, c);
        lines_[s][a].Set(b);
        lines_[s][a].Set(b + 1);
        lines_[o][b].Set(a);
        lines_[o][b + 1].Set(a);
        total_[s] += undo.along - pairs_[s][a];
        total_[o] += undo.across0 - pairs_[o][b] + undo.across1 - pairs_[o][b + 1];
        pairs_[s][a] = undo.along;
        pairs_[o][b] = undo.across0;
        pairs_[o][b + 1] = undo.across1;
    }

private:
    // Lines, counts and totals are indexed by the side whose pairs lie along
    // them: the computer's rows, the human's columns.
    static constexpr int Index(Side s) { return static_cast<int>(s); }
    static constexpr int kRows = Index(Side::Computer);
    static constexpr int kCols = Index(Side::Human);

    // A pair of S at (r, c) in S's own terms: the line it lies along and the
    // offset of its first cell there, which is also the first line across it.
    struct Spot {
        int line, offset;
    };
    template <Side S>
    static constexpr Spot Along(int r, int c) {
        return S == Side::Computer ? Spot{r, c} : Spot{c, r};
    }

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

    int rows_;
    int cols_;
    Line<W> lines_[2][kMaxLines] = {};  // bit c of row r, bit r of column c: cell (r, c) is empty
    int pairs_[2][kMaxLines] = {};      // greedy count of each line
    int total_[2] = {};                 // the counts summed: the horizontal pairs that fit, the vertical ones
};

}  // namespace tileblock
