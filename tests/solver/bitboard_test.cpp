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

}  // namespace
