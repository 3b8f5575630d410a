// The solver against the plain negamax on many random positions with few empty
// cells, across board shapes: small boards searched in one 64-bit word, boards of
// up to 128 cells in two words, and larger boards whose regions are packed onto a
// small one.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "case_name.h"
#include "reference.h"
#include "solver.h"

namespace {

using solver::Position;
using solver::Side;
using solver_test::Describe;
using solver_test::kScale;

enum class Shape { Game, Patches };

struct RandomCase {
    const char* name;
    int rows;
    int cols;
    Shape shape;
    int maxEmpty;
    int count;  // positions, before scaling
};
void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }

class RandomPositions : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomPositions, MatchTheReference) {
    const RandomCase c = GetParam();
    std::mt19937 rng(static_cast<unsigned>(c.rows * 1009 + c.cols * 17 + c.maxEmpty));
    solver::Solver s(std::size_t{8} << 20);
    solver_test::Reference ref;
    for (int k = 0; k < c.count * kScale; ++k) {
        const Position p = c.shape == Shape::Game ? solver_test::RandomGamePosition(c.rows, c.cols, c.maxEmpty, rng)
                                                  : solver_test::RandomPatchPosition(c.rows, c.cols, c.maxEmpty, rng);
        SCOPED_TRACE(Describe(p));
        for (const Side side : {Side::Computer, Side::Human}) {
            SCOPED_TRACE(side == Side::Computer ? "horizontal" : "vertical");
            ASSERT_EQ(s.ToMoveWins(p, side), ref.ToMoveWins(p, side));
            ASSERT_EQ(s.MovesThatWin(p, side), ref.MovesThatWin(p, side));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, RandomPositions,
    ::testing::Values(
        RandomCase{"b1x1", 1, 1, Shape::Patches, 1, 5}, RandomCase{"b2x3", 2, 3, Shape::Patches, 6, 25},
        RandomCase{"b3x4", 3, 4, Shape::Patches, 12, 25}, RandomCase{"b4x4", 4, 4, Shape::Game, 16, 25},
        RandomCase{"b4x5", 4, 5, Shape::Game, 20, 25}, RandomCase{"b5x5", 5, 5, Shape::Game, 20, 25},
        RandomCase{"b6x6", 6, 6, Shape::Game, 20, 25}, RandomCase{"b7x7", 7, 7, Shape::Game, 20, 25},
        RandomCase{"b7x7patches", 7, 7, Shape::Patches, 20, 25}, RandomCase{"b8x8", 8, 8, Shape::Game, 20, 25},
        // From 20 empty cells on, the search first looks up the
        // children of its first moves in the table, which the
        // moves of MovesThatWin and the positions before have filled.
        RandomCase{"b6x6open", 6, 6, Shape::Game, 26, 6}, RandomCase{"b7x7open", 7, 7, Shape::Game, 26, 6},
        RandomCase{"b8x8open", 8, 8, Shape::Game, 26, 6}, RandomCase{"b8x8patches", 8, 8, Shape::Patches, 20, 25},
        RandomCase{"b3x21", 3, 21, Shape::Game, 20, 15}, RandomCase{"b9x9patches", 9, 9, Shape::Patches, 20, 15},
        RandomCase{"b11x11", 11, 11, Shape::Game, 20, 15}, RandomCase{"b11x11patches", 11, 11, Shape::Patches, 20, 15},
        RandomCase{"b8x16patches", 8, 16, Shape::Patches, 20, 15}, RandomCase{"b2x70", 2, 70, Shape::Patches, 20, 20},
        RandomCase{"b70x2", 70, 2, Shape::Patches, 20, 20}, RandomCase{"b12x12", 12, 12, Shape::Game, 20, 10},
        RandomCase{"b20x30", 20, 30, Shape::Patches, 20, 10}, RandomCase{"b200x200", 200, 200, Shape::Patches, 18, 3}),
    CaseName());

// Boards that mirror onto themselves across the diagonal from the top left corner,
// where the vertical player's question is answered as the horizontal player's:
// covering a cell also covers its mirror image, so both sides stay possible.
TEST(DiagonalMirrorPositions, MatchTheReference) {
    std::mt19937 rng(7);
    solver::Solver s(std::size_t{8} << 20);
    solver_test::Reference ref;
    for (int k = 0; k < 25 * kScale; ++k) {
        const int n = 4 + k % 5;
        Position p = solver_test::RandomGamePosition(n, n, 2 * n * n / 3, rng);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < r; ++c) {
                const std::uint8_t either = p.covered[r * n + c] | p.covered[c * n + r];
                p.covered[r * n + c] = p.covered[c * n + r] = either;
            }
        }
        if (solver_test::EmptyCells(p) > 22) continue;
        SCOPED_TRACE(Describe(p));
        for (const Side side : {Side::Human, Side::Computer}) {
            SCOPED_TRACE(side == Side::Computer ? "horizontal" : "vertical");
            ASSERT_EQ(s.ToMoveWins(p, side), ref.ToMoveWins(p, side));
            ASSERT_EQ(s.MovesThatWin(p, side), ref.MovesThatWin(p, side));
        }
    }
}

// A table of one bucket forgets almost everything and overwrites all the time;
// the answers must not change.
TEST(TinyTable, StillMatchesTheReference) {
    std::mt19937 rng(99);
    solver::Solver s(0);
    EXPECT_EQ(s.TableBytes(), 64u);
    solver_test::Reference ref;
    for (int k = 0; k < 10 * kScale; ++k) {
        const Position p = solver_test::RandomGamePosition(6, 6, 18, rng);
        SCOPED_TRACE(Describe(p));
        for (const Side side : {Side::Computer, Side::Human}) {
            ASSERT_EQ(s.MovesThatWin(p, side), ref.MovesThatWin(p, side));
        }
    }
}

}  // namespace
