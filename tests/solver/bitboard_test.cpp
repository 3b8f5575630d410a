// Bit-board helpers of the fast search checked against a plain count or walk.
#include <gtest/gtest.h>

#include <random>

#include "bitboard.h"

namespace {

using solver::detail::Orient;
using solver::detail::U128;

// For every run of empty cells and every place in it: the dominoes the largest
// count loses when one cell (the other side's move, seen across) or two cells
// (our own move) of the run are filled equal the count before less the count after.
template <class B>
void CheckPairsLost(int rows, int cols, std::mt19937& rng) {
    const Orient<B> o = Orient<B>::Make(rows, cols);
    std::bernoulli_distribution emptyCell(0.7);
    for (int trial = 0; trial < 200; ++trial) {
        B x{0};
        for (int i = 0; i < rows * cols; ++i) {
            if (emptyCell(rng)) x |= solver::detail::Bit<B>(i);
        }
        const B left = solver::detail::RunLeftCells(x, o);
        const B ends = solver::detail::RunEnds(x, o);
        const int before = solver::detail::Pairs(x, o);
        for (int i = 0; i < rows * cols; ++i) {
            if (!solver::detail::Has(x, i)) continue;
            const B one = solver::detail::Bit<B>(i);
            ASSERT_EQ(solver::detail::PairsLost(left, ends, i, 1), before - solver::detail::Pairs<B>(x & ~one, o))
                << "cell " << i;
            if (i % cols + 1 < cols && solver::detail::Has(x, i + 1)) {
                const B two = one | solver::detail::Bit<B>(i + 1);
                ASSERT_EQ(solver::detail::PairsLost(left, ends, i, 2), before - solver::detail::Pairs<B>(x & ~two, o))
                    << "domino at " << i;
            }
        }
    }
}

TEST(PairsLost, MatchesRecountingAcrossShapes) {
    std::mt19937 rng(3);
    struct Shape {
        int rows;
        int cols;
    };
    for (const Shape s : {Shape{1, 64}, Shape{8, 8}, Shape{5, 11}, Shape{64, 1}}) {
        SCOPED_TRACE(testing::Message() << s.rows << "x" << s.cols);
        CheckPairsLost<std::uint64_t>(s.rows, s.cols, rng);
    }
    for (const Shape s : {Shape{1, 128}, Shape{11, 11}, Shape{8, 16}, Shape{16, 8}}) {
        SCOPED_TRACE(testing::Message() << s.rows << "x" << s.cols << " (two words)");
        CheckPairsLost<U128>(s.rows, s.cols, rng);
    }
}

// Whole runs inside a set of cells, against a walk along every line.
template <class B>
void CheckWholeRunsInside(int rows, int cols, std::mt19937& rng) {
    const Orient<B> o = Orient<B>::Make(rows, cols);
    std::bernoulli_distribution emptyCell(0.7);
    std::bernoulli_distribution insideCell(0.8);
    for (int trial = 0; trial < 300; ++trial) {
        B x{0};
        B inside{0};
        for (int i = 0; i < rows * cols; ++i) {
            if (emptyCell(rng)) x |= solver::detail::Bit<B>(i);
            if (insideCell(rng)) inside |= solver::detail::Bit<B>(i);
        }
        B expected{0};
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols;) {
                if (!solver::detail::Has(x, r * cols + c)) {
                    ++c;
                    continue;
                }
                int end = c;
                bool whole = true;
                B run{0};
                for (; end < cols && solver::detail::Has(x, r * cols + end); ++end) {
                    run |= solver::detail::Bit<B>(r * cols + end);
                    whole = whole && solver::detail::Has(inside, r * cols + end);
                }
                if (whole) expected |= run;
                c = end;
            }
        }
        ASSERT_TRUE(solver::detail::WholeRunsInside(x, inside, o) == expected) << "trial " << trial;
    }
}

TEST(WholeRunsInside, MatchesAWalkAlongTheLines) {
    std::mt19937 rng(5);
    struct Shape {
        int rows;
        int cols;
    };
    for (const Shape s : {Shape{1, 64}, Shape{8, 8}, Shape{7, 9}, Shape{64, 1}, Shape{2, 32}}) {
        SCOPED_TRACE(testing::Message() << s.rows << "x" << s.cols);
        CheckWholeRunsInside<std::uint64_t>(s.rows, s.cols, rng);
    }
    for (const Shape s : {Shape{1, 128}, Shape{11, 11}, Shape{3, 40}, Shape{128, 1}}) {
        SCOPED_TRACE(testing::Message() << s.rows << "x" << s.cols << " (two words)");
        CheckWholeRunsInside<U128>(s.rows, s.cols, rng);
    }
}

// Runs never cross lines, so filling the runs of some lines alone gives the
// cells of filling them all, cut down to those lines (the claims race fills all
// lines once for both parities); checked from either end.
template <class B>
void CheckPairedPerLine(int rows, int cols, std::mt19937& rng) {
    const Orient<B> o = Orient<B>::Make(rows, cols);
    std::bernoulli_distribution emptyCell(0.6);
    for (int trial = 0; trial < 300; ++trial) {
        B x{0};
        for (int i = 0; i < rows * cols; ++i) {
            if (emptyCell(rng)) x |= solver::detail::Bit<B>(i);
        }
        const auto left = solver::detail::PairedWithLeft(x, o);
        const auto end = solver::detail::PairedFromEnd(x, o);
        for (const B lines : {o.evenRows, o.oddRows}) {
            const auto leftAlone = solver::detail::PairedWithLeft(static_cast<B>(x & lines), o);
            const auto endAlone = solver::detail::PairedFromEnd(static_cast<B>(x & lines), o);
            ASSERT_TRUE(leftAlone.cells == (left.cells & lines) && leftAlone.left == (left.left & lines));
            ASSERT_TRUE(endAlone.cells == (end.cells & lines) && endAlone.left == (end.left & lines));
        }
        // Filled from the end, a run leaves out its first cell when odd, and every
        // domino starts on a left cell whose right neighbour is paired too.
        ASSERT_TRUE(solver::detail::Pairs(x, o) * 2 == solver::detail::Popcount(end.cells));
        ASSERT_TRUE((end.left & ~end.cells) == 0);
        ASSERT_TRUE(solver::detail::Shl(end.left, 1) == (end.cells & ~end.left));
    }
}

TEST(PairedFilling, SameCellsLineByLine) {
    std::mt19937 rng(7);
    struct Shape {
        int rows;
        int cols;
    };
    for (const Shape s : {Shape{8, 8}, Shape{7, 9}, Shape{2, 32}, Shape{64, 1}}) {
        SCOPED_TRACE(testing::Message() << s.rows << "x" << s.cols);
        CheckPairedPerLine<std::uint64_t>(s.rows, s.cols, rng);
    }
    for (const Shape s : {Shape{11, 11}, Shape{8, 16}}) {
        SCOPED_TRACE(testing::Message() << s.rows << "x" << s.cols << " (two words)");
        CheckPairedPerLine<U128>(s.rows, s.cols, rng);
    }
}

}  // namespace
