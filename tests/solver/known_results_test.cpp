// Outcomes of empty boards: the classic small results and the one-line boards.
#include <gtest/gtest.h>

#include <algorithm>

#include "empty_board.h"
#include "reference.h"
#include "solver.h"

namespace {

using solver::Position;
using solver::Side;

using solver_test::Empty;

struct EmptyBoardCase {
    int rows;
    int cols;
    bool moverWins;  // the same for either side to move: the board is square
};
std::string SizeName(const EmptyBoardCase& c) { return std::to_string(c.rows) + "x" + std::to_string(c.cols); }
void PrintTo(const EmptyBoardCase& c, std::ostream* os) { *os << SizeName(c); }

class EmptySquareBoard : public ::testing::TestWithParam<EmptyBoardCase> {};

TEST_P(EmptySquareBoard, OutcomeForEitherSideToMove) {
    const EmptyBoardCase c = GetParam();
    solver::Solver s(std::size_t{16} << 20);
    EXPECT_EQ(s.ToMoveWins(Empty(c.rows, c.cols), Side::Computer), c.moverWins);
    EXPECT_EQ(s.ToMoveWins(Empty(c.rows, c.cols), Side::Human), c.moverWins);
}

// On a square board the vertical player's game is the horizontal player's with the
// board turned over its diagonal: once one side's outcome is known, the other's is
// found in the table. One thread: with several, a store that meets another
// thread's write to the same bucket is given up, and the root's entry may be lost.
TEST(SquareBoard, SecondSideToMoveIsAnsweredFromTheTable) {
    solver::Solver s(std::size_t{16} << 20);
    s.SetThreads(1);
    for (const int n : {6, 7}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(s.ToMoveWins(Empty(n, n), Side::Computer));
        const std::uint64_t before = s.Nodes();
        EXPECT_TRUE(s.ToMoveWins(Empty(n, n), Side::Human));
        EXPECT_LE(s.Nodes() - before, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(ClassicResults, EmptySquareBoard,
                         ::testing::Values(EmptyBoardCase{1, 1, false}, EmptyBoardCase{2, 2, true},
                                           EmptyBoardCase{3, 3, true}, EmptyBoardCase{4, 4, true},
                                           EmptyBoardCase{5, 5, false}),
                         [](const auto& test) { return SizeName(test.param); });

// On one row only the horizontal player can move (and wins moving first as soon as
// a domino fits); on one column only the vertical player. Lengths cover the word
// boundaries of the fast search (64, 128) and the largest board.
TEST(OneLineBoard, OnlyThePlayerAlongTheLineWins) {
    solver::Solver s(std::size_t{1} << 20);
    for (const int n : {1, 2, 3, 7, 63, 64, 65, 127, 128, 129, 200}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(s.ToMoveWins(Empty(1, n), Side::Computer), n >= 2);
        EXPECT_FALSE(s.ToMoveWins(Empty(1, n), Side::Human));
        EXPECT_EQ(s.ToMoveWins(Empty(n, 1), Side::Human), n >= 2);
        EXPECT_FALSE(s.ToMoveWins(Empty(n, 1), Side::Computer));
    }
}

// Every empty board with at most 16 cells, both sides to move, against the reference.
TEST(SmallEmptyBoards, MatchTheReference) {
    solver_test::Reference ref;
    solver::Solver s(std::size_t{4} << 20);
    for (int rows = 1; rows <= 5; ++rows) {
        for (int cols = 1; rows * cols <= 16; ++cols) {
            SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols));
            const Position p = Empty(rows, cols);
            for (const Side side : {Side::Computer, Side::Human}) {
                EXPECT_EQ(s.ToMoveWins(p, side), ref.ToMoveWins(p, side));
                EXPECT_EQ(s.MovesThatWin(p, side), ref.MovesThatWin(p, side));
            }
        }
    }
}

// A lost position loses after every move: on the empty 5 x 5 no move of either side wins.
TEST(EmptyFiveByFive, NoMoveWinsForEitherSide) {
    solver::Solver s(std::size_t{16} << 20);
    for (const Side side : {Side::Computer, Side::Human}) {
        const std::vector<bool> wins = s.MovesThatWin(Empty(5, 5), side);
        EXPECT_EQ(wins.size(), 20u);
        EXPECT_EQ(std::count(wins.begin(), wins.end(), true), 0);
    }
}

}  // namespace
