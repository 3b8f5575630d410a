// Boards larger than the fast search's word: the walk with its own stack, the
// packing of regions onto a small board, and the lines only one side can fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "board_search.h"
#include "layout.h"
#include "reference.h"
#include "solver.h"
#include "wide_search.h"

namespace {

using solver::Position;
using solver::Side;
using solver::detail::Layout;
using solver_test::kScale;

Position Covered(int rows, int cols) {
    return Position{rows, cols, std::vector<std::uint8_t>(static_cast<std::size_t>(rows) * cols, 1)};
}

void Open(Position& p, int row, int col) { p.covered[row * p.cols + col] = 0; }

// Solves a packed layout with the fast search, as the solver does.
bool SolveLayout(const Layout& layout, int side) {
    solver::detail::TranspositionTable table(1 << 16);
    table.Prepare();
    return solver::detail::WithWordFor(layout.rows * layout.cols, [&](auto word) {
        using B = decltype(word);
        const solver::detail::Geometry<B> g(layout.rows, layout.cols);
        solver::detail::BoardSearch<B> search(g, table, nullptr, nullptr);
        return search.Solve(solver::detail::State<B>::FromEmpty(g, layout.empty, layout.reserve),
                            static_cast<Side>(side));
    });
}

bool Wide(const Position& p, Side side, int smallCells) {
    auto small = [](const Layout& layout, Side s, bool& aborted) {
        aborted = false;
        return SolveLayout(layout, s == Side::Computer ? 0 : 1);
    };
    solver::detail::WideSearch search(p.rows, p.cols, p.covered, nullptr, small, smallCells);
    return search.Solve(side);
}

// The walk on its own (no hand-over), and handing positions of at most 8 or 14
// empty cells to the fast search after packing them.
TEST(WideSearch, MatchesTheReference) {
    std::mt19937 rng(5);
    solver_test::Reference ref;
    const int shapes[][2] = {{3, 4}, {4, 5}, {5, 5}, {2, 9}, {7, 3}, {6, 6}};
    for (int k = 0; k < 20 * kScale; ++k) {
        const auto& shape = shapes[k % 6];
        const Position p = solver_test::RandomGamePosition(shape[0], shape[1], 16, rng);
        for (const Side side : {Side::Computer, Side::Human}) {
            const bool expected = ref.ToMoveWins(p, side);
            for (const int smallCells : {0, 8, 14}) {
                ASSERT_EQ(Wide(p, side, smallCells), expected) << "case " << k << " hand-over " << smallCells;
            }
        }
    }
}

// A game on a 200-cell line lasts 100 moves and one on a 200 x 200 board far
// longer: the walk keeps its stack on the heap. Only the horizontal player can move
// on a row, so it wins moving first exactly when a domino fits.
TEST(WideSearch, LongLineWithoutHandOver) {
    Position p = Covered(3, 200);
    for (int c = 0; c < 200; ++c) Open(p, 1, c);
    EXPECT_TRUE(Wide(p, Side::Computer, 0));
    EXPECT_FALSE(Wide(p, Side::Human, 0));
}

TEST(StripOneSidedLines, CountsLinesThatOnlyOneSideCanEnter) {
    // Row 0 holds two runs closed above and below (1 and 2 horizontal moves), column
    // 1 a run of two closed left and right (1 vertical move). The L at the bottom
    // right is open to both players and stays.
    const char* rows[] = {
        "..#....", "#######", "#.###.#", "#.###.#", "####..#",
    };
    std::vector<std::uint8_t> empty;
    for (const char* r : rows) {
        for (const char* c = r; *c != 0; ++c) empty.push_back(*c == '.' ? 1 : 0);
    }
    int reserve = 0;
    solver::detail::StripOneSidedLines(5, 7, empty, reserve);
    EXPECT_EQ(reserve, 1 + 2 - 1);
    std::vector<int> left;
    for (int i = 0; i < 35; ++i) {
        if (empty[i] != 0) left.push_back(i);
    }
    EXPECT_EQ(left, (std::vector<int>{2 * 7 + 5, 3 * 7 + 5, 4 * 7 + 4, 4 * 7 + 5}));
}

// Regions far apart on a huge board are packed side by side with a filled cell
// between them; the game stays the same.
TEST(PackRegions, KeepsEachRegionAndSeparatesThem) {
    Position p = Covered(200, 200);
    for (int c = 10; c < 13; ++c) Open(p, 5, c);      // a row of three
    for (int r = 150; r < 153; ++r) Open(p, r, 190);  // a column of three
    Open(p, 100, 100);                                // a 2 x 2 square
    Open(p, 100, 101);
    Open(p, 101, 100);
    Open(p, 101, 101);
    std::vector<std::uint8_t> empty(p.covered.size());
    for (std::size_t i = 0; i < empty.size(); ++i) empty[i] = p.covered[i] == 0 ? 1 : 0;
    Layout layout;
    ASSERT_TRUE(solver::detail::PackRegions(200, 200, empty, 3, 64, layout));
    EXPECT_EQ(layout.reserve, 3);
    EXPECT_LE(layout.rows * layout.cols, 64);
    int cells = 0;
    for (const auto e : layout.empty) cells += e;
    EXPECT_EQ(cells, 10);
    // No two empty cells of different regions touch: every empty cell's empty
    // neighbours, followed around, give exactly the three original regions' sizes.
    std::vector<int> sizes;
    std::vector<std::uint8_t> seen(layout.empty.size(), 0);
    for (int start = 0; start < layout.rows * layout.cols; ++start) {
        if (layout.empty[start] == 0 || seen[start] != 0) continue;
        int size = 0;
        std::vector<int> stack{start};
        seen[start] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++size;
            const int r = i / layout.cols, c = i % layout.cols;
            const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] >= layout.rows || n[1] < 0 || n[1] >= layout.cols) continue;
                const int j = n[0] * layout.cols + n[1];
                if (layout.empty[j] != 0 && seen[j] == 0) {
                    seen[j] = 1;
                    stack.push_back(j);
                }
            }
        }
        sizes.push_back(size);
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{3, 3, 4}));
}

TEST(PackRegions, RefusesWhatDoesNotFit) {
    std::vector<std::uint8_t> empty(20 * 20, 1);
    Layout layout;
    EXPECT_FALSE(solver::detail::PackRegions(20, 20, empty, 0, 128, layout));
}

// Whole-board answers on the largest boards, where the position is easy to read.
TEST(LargestBoard, FewHolesAreSolvedExactly) {
    solver::Solver s(std::size_t{1} << 20);
    Position full = Covered(200, 200);
    EXPECT_FALSE(s.ToMoveWins(full, Side::Computer));
    EXPECT_FALSE(s.ToMoveWins(full, Side::Human));
    EXPECT_TRUE(s.MovesThatWin(full, Side::Computer).empty());

    Position one = full;  // a single horizontal gap: only the horizontal player can move
    Open(one, 120, 7);
    Open(one, 120, 8);
    EXPECT_TRUE(s.ToMoveWins(one, Side::Computer));
    EXPECT_FALSE(s.ToMoveWins(one, Side::Human));
    EXPECT_EQ(s.MovesThatWin(one, Side::Computer), std::vector<bool>{true});

    Position square = full;  // a 2 x 2 square in a corner: whoever moves first wins
    Open(square, 198, 198);
    Open(square, 198, 199);
    Open(square, 199, 198);
    Open(square, 199, 199);
    EXPECT_TRUE(s.ToMoveWins(square, Side::Computer));
    EXPECT_TRUE(s.ToMoveWins(square, Side::Human));
    EXPECT_EQ(s.MovesThatWin(square, Side::Human), (std::vector<bool>{true, true}));
}

}  // namespace
