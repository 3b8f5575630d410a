// The search's shortcuts checked one by one against the plain negamax, not only
// through the answers of the whole search (where a wrong cut-off deep in the tree
// can hide behind another move): every verdict the move counts give on a random
// position, free moves included, and every move left out for another one that does
// at least as well. The cells the counts rely on to take dominoes from the other
// side are checked on their own against the count itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "area_packing.h"
#include "board_search.h"
#include "case_name.h"
#include "claims_race.h"
#include "counting_bounds.h"
#include "dominance.h"
#include "moves_away.h"
#include "reference.h"
#include "solver.h"

namespace {

// What the player still gets after the other side's move on the cells `move`,
// read one move at a time: the reference for MovesAcrossLeaving; -1 should the
// move reach two kinds of claims.
int ClaimsLeftAfter(const solver::detail::ClaimsAfterMove<std::uint64_t>& claims, int p, int cols) {
    const std::uint64_t move = std::uint64_t{1} << p | std::uint64_t{1} << (p + cols);
    int left = claims.untouched;
    int kinds = 0;
    for (int w = 0; w <= 5; ++w) {
        if ((claims.cells[w] & move) != 0) {
            left = claims.after[w];
            ++kinds;
        }
    }
    if (kinds > 1) return -1;
    return solver::detail::Has(claims.rescued, p) ? std::max(left, 1 << 20) : left;
}

using solver::Position;
using solver::Side;
using solver::detail::Geometry;
using solver::detail::State;
using solver::detail::U128;
using solver_test::Describe;
using solver_test::kScale;

// What the sure moves and the race for claims tell, asked in the search's order:
// +1 the side to move wins, -1 it loses, 0 unknown.
template <class B>
int CountsVerdict(B x, B y, B safeX, B safeY, const solver::detail::Orient<B>& ox, const solver::detail::Orient<B>& oy,
                  int myFree, int opFree) {
    const solver::detail::CountingBounds<B> bounds(x, y, safeX, safeY, ox, oy, myFree, opFree);
    if (const int sure = bounds.SureVerdict(); sure != 0) return sure;
    if (bounds.ClaimsWinShortfall() <= 0) return 1;
    if (bounds.ClaimsLose()) return -1;
    return 0;
}

struct BoundCase {
    const char* name;
    int rows;
    int cols;
    int maxEmpty;
    int count;  // positions, before scaling
};
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

// A board of `rows` rows from its cells row by row ('.' empty, '#' covered).
Position FromCells(int rows, const std::string& cells) {
    Position p{rows, static_cast<int>(cells.size()) / rows, {}};
    for (const char cell : cells) p.covered.push_back(cell == '#' ? 1 : 0);
    return p;
}

// A board from its rows.
Position FromRows(const std::vector<std::string>& rows) {
    std::string cells;
    for (const auto& row : rows) cells += row;
    return FromCells(static_cast<int>(rows.size()), cells);
}

std::vector<std::uint8_t> EmptyMask(const Position& p) {
    std::vector<std::uint8_t> empty(p.covered.size());
    for (std::size_t i = 0; i < empty.size(); ++i) empty[i] = p.covered[i] == 0 ? 1 : 0;
    return empty;
}

// `p` with `reserve` free moves (> 0 horizontal, < 0 vertical) laid out as real
// dominoes on three extra rows: a filled one, then lone pairs only their owner fits.
Position WithFreeMoves(const Position& p, int reserve) {
    Position out{p.rows + 3, p.cols, p.covered};
    out.covered.resize(static_cast<std::size_t>(out.rows) * out.cols, 1);
    for (int k = 0; k < (reserve < 0 ? -reserve : reserve); ++k) {
        const int c = 3 * k;
        if (reserve > 0) {
            out.covered[(p.rows + 1) * p.cols + c] = 0;
            out.covered[(p.rows + 1) * p.cols + c + 1] = 0;
        } else {
            out.covered[(p.rows + 1) * p.cols + c] = 0;
            out.covered[(p.rows + 2) * p.cols + c] = 0;
        }
    }
    return out;
}

// The board of a position made by WithFreeMoves, and the free moves still left
// on the rows below it.
struct BoardAndReserve {
    Position board;
    int reserve = 0;
};
BoardAndReserve SplitFreeMoves(const Position& full, int rows, int cols) {
    BoardAndReserve out{
        Position{rows, cols, std::vector<std::uint8_t>(full.covered.begin(), full.covered.begin() + rows * cols)}, 0};
    for (int col = 0; col + 1 < cols; col += 3) {
        const int below = (rows + 1) * cols + col;
        if (full.covered[below] == 0 && full.covered[below + 1] == 0) ++out.reserve;
        if (full.covered[below] == 0 && full.covered[below + cols] == 0) --out.reserve;
    }
    return out;
}

// A position the reference solved, as the search sees it from the side to move:
// its board (free moves split off), both views, safe cells and free moves.
struct SolvedView {
    SolvedView(const Geometry<std::uint64_t>& g, const Position& full, Side side)
        : board(SplitFreeMoves(full, g.h, g.w)),
          s(side == Side::Computer ? 0 : 1),
          st(State<std::uint64_t>::FromEmpty(g, EmptyMask(board.board), board.reserve)),
          ox(g.view[s]),
          oy(g.view[1 - s]),
          x(st.board[s]),
          y(st.board[1 - s]),
          safeX(solver::detail::SafeCells(x, ox)),
          safeY(solver::detail::SafeCells(y, oy)),
          myFree(std::max(s == 0 ? board.reserve : -board.reserve, 0)),
          opFree(std::max(s == 0 ? -board.reserve : board.reserve, 0)) {}
    BoardAndReserve board;
    int s;
    State<std::uint64_t> st;
    const solver::detail::Orient<std::uint64_t>& ox;
    const solver::detail::Orient<std::uint64_t>& oy;
    std::uint64_t x, y, safeX, safeY;
    int myFree, opFree;
    const char* Mover() const { return s == 0 ? "horizontal" : "vertical"; }
};

// Has `ref` solve `c.count * kScale` random positions (every third one of patches),
// each with free moves for either side beside the board, for both sides to move.
void SolveRandomPositions(const BoundCase& c, std::mt19937& rng, solver_test::Reference& ref,
                          const std::function<bool()>& failed) {
    for (int k = 0; k < c.count * kScale && !failed(); ++k) {
        const Position p = k % 3 == 2 ? solver_test::RandomPatchPosition(c.rows, c.cols, c.maxEmpty, rng)
                                      : solver_test::RandomGamePosition(c.rows, c.cols, c.maxEmpty, rng);
        // Free moves for either side, as many as fit beside the board.
        const int most = std::min(2, c.cols / 3);
        const int reserve = static_cast<int>(rng() % (2 * most + 1)) - most;
        const Position full = WithFreeMoves(p, reserve);
        for (const Side side : {Side::Computer, Side::Human}) ref.ToMoveWins(full, side);
    }
}

class CountingVerdict : public ::testing::TestWithParam<BoundCase> {};

// Whenever the counts, or the packings of both views (PackingVerdict), name a
// winner, it is the true one: on random positions, free moves included, and on
// every position the reference solves on the way, which are the small ones the
// search mostly meets.
TEST_P(CountingVerdict, AgreesWithTheReference) {
    const BoundCase c = GetParam();
    std::mt19937 rng(static_cast<unsigned>(c.rows * 131 + c.cols * 7 + c.maxEmpty));
    const Geometry<std::uint64_t> g(c.rows, c.cols);
    int spoken = 0;
    int checked = 0;
    int packedOnly = 0;  // decided by the packing of both views, not by the other counts
    solver_test::Reference ref;
    ref.onSolved = [&](const Position& full, Side side, bool wins) {
        const SolvedView v(g, full, side);
        const int verdict = CountsVerdict(v.x, v.y, v.safeX, v.safeY, v.ox, v.oy, v.myFree, v.opFree);
        const int packed =
            solver::detail::CountingBounds<std::uint64_t>(v.x, v.y, v.safeX, v.safeY, v.ox, v.oy, v.myFree, v.opFree)
                .PackingVerdictOf(v.myFree, v.opFree);
        ++checked;
        if (packed != 0 && verdict == 0) ++packedOnly;
        if (packed != 0) {
            EXPECT_EQ(packed > 0, wins) << Describe(full) << v.Mover() << " to move, decided by the packing";
        }
        if (verdict == 0) return;
        ++spoken;
        EXPECT_EQ(verdict > 0, wins) << Describe(full) << v.Mover() << " to move";
    };
    SolveRandomPositions(c, rng, ref, [&] { return HasFailure(); });
    // The counts must decide a fair share, or this checks little; the packing
    // must add some of its own.
    EXPECT_GT(spoken * 5, checked);
    EXPECT_GT(packedOnly, 0);
}

INSTANTIATE_TEST_SUITE_P(Boards, CountingVerdict,
                         ::testing::Values(BoundCase{"b4x6", 4, 6, 18, 100}, BoundCase{"b5x6", 5, 6, 20, 100},
                                           BoundCase{"b6x6", 6, 6, 22, 100}, BoundCase{"b6x8", 6, 8, 22, 100},
                                           BoundCase{"b7x7", 7, 7, 22, 100}, BoundCase{"b8x8", 8, 8, 22, 100},
                                           BoundCase{"b3x12", 3, 12, 20, 60}, BoundCase{"b12x3", 12, 3, 20, 60}),
                         CaseName());

class MovesAwayFromClaims : public ::testing::TestWithParam<BoundCase> {};

// A move after which the opponent's claims, the opponent claiming first, are
// still enough to win (MovesAwayFromClaims) loses, free moves included: each such
// move on the positions the reference solves is checked by the reference itself.
TEST_P(MovesAwayFromClaims, Lose) {
    const BoundCase c = GetParam();
    std::mt19937 rng(static_cast<unsigned>(c.rows * 97 + c.cols * 5 + c.maxEmpty));
    const Geometry<std::uint64_t> g(c.rows, c.cols);
    int dropped = 0;
    int freeMoves = 0;
    int onClaims = 0;  // dropped although they cover a claim's cell
    int onSpoilt = 0;  // of those, on a claim whose spoiling leaves enough
    solver_test::Reference ref;
    solver_test::Reference judge;
    ref.onSolved = [&](const Position& full, Side side, bool) {
        const SolvedView v(g, full, side);
        const std::uint64_t anchors = solver::detail::Anchors(v.x, v.ox);
        const int need = solver::detail::Pairs(v.x, v.ox) + v.myFree - solver::detail::Pairs(v.safeY, v.oy) - v.opFree;
        const solver::detail::MovesAway<std::uint64_t> away =
            solver::detail::MovesAwayFromClaims(v.y, v.safeY, v.oy, g.across[v.s].data(), need, anchors);
        // The opponent's race as the judgement of a child counts it leaves them
        // the same, though none of their choices is tried again below its need.
        int opFirst = -1;
        const solver::detail::CountingBounds<std::uint64_t> bounds(v.x, v.y, v.safeX, v.safeY, v.ox, v.oy, v.myFree,
                                                                   v.opFree);
        if (!bounds.ClaimsLose(&opFirst)) {
            const solver::detail::MovesAway<std::uint64_t> known =
                solver::detail::MovesAwayFromClaims(v.y, v.safeY, v.oy, g.across[v.s].data(), need, anchors, opFirst);
            EXPECT_TRUE(known.losing == away.losing && known.freeMoveLoses == away.freeMoveLoses) << Describe(full);
        }
        if (away.losing == 0 && !away.freeMoveLoses) return;
        solver::detail::ClaimsAfterMove<std::uint64_t> theirs[solver::detail::kRaceChoices];
        const int choices = solver::detail::ClaimsChoicesAfterMove(v.y, v.safeY, v.oy, need, theirs);
        std::uint64_t claimCells = 0;
        std::uint64_t rescued = 0;
        for (int k = 0; k < choices; ++k) {
            for (const std::uint64_t cells : theirs[k].cells) claimCells |= cells;
            rescued |= theirs[k].rescued;
            // All the moves across at once, as the claims left after each tell.
            const std::uint64_t leaving = solver::detail::MovesAcrossLeaving(theirs[k], need, v.oy);
            for (int p = 0; p + v.oy.cols < c.rows * c.cols; ++p) {
                ASSERT_EQ(ClaimsLeftAfter(theirs[k], p, v.oy.cols) >= need, solver::detail::Has(leaving, p))
                    << "cell " << p;
            }
        }
        const std::vector<int> moves = solver_test::LegalMoves(full, side);
        const std::vector<bool> wins = judge.MovesThatWin(full, side);
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const int cell = moves[i];
            const bool onBoard = cell < c.rows * c.cols;
            // The move's left cell in the mover's view (the top cell, for the vertical side).
            const std::uint64_t anchor = onBoard ? g.cell[cell][v.s] : 0u;
            if (onBoard ? (away.losing & anchor) == 0 : !away.freeMoveLoses) continue;
            ++dropped;
            if (!onBoard) ++freeMoves;
            const int second = side == Side::Computer ? cell + 1 : cell + full.cols;
            const std::uint64_t theirView = onBoard ? g.cell[cell][1 - v.s] | g.cell[second][1 - v.s] : 0u;
            if ((theirView & claimCells) != 0) {
                ++onClaims;
                if ((rescued & theirView) != 0) ++onSpoilt;
            }
            EXPECT_FALSE(wins[i]) << Describe(full) << v.Mover() << " to move, cell " << cell;
        }
    };
    SolveRandomPositions(c, rng, ref, [&] { return HasFailure(); });
    // Enough moves dropped, of each kind, for this to check something.
    EXPECT_GT(dropped, 10 * c.count);
    EXPECT_GT(onClaims, c.count);
    EXPECT_GT(onSpoilt, c.count);
    EXPECT_GT(freeMoves, 0);
}

INSTANTIATE_TEST_SUITE_P(Boards, MovesAwayFromClaims,
                         ::testing::Values(BoundCase{"b5x6", 5, 6, 18, 40}, BoundCase{"b6x6", 6, 6, 20, 40},
                                           BoundCase{"b6x8", 6, 8, 20, 40}, BoundCase{"b8x8", 8, 8, 20, 40},
                                           BoundCase{"b3x12", 3, 12, 18, 30}, BoundCase{"b12x3", 12, 3, 18, 30}),
                         CaseName());

// Small positions with a move that the moves away leave out only for what it
// leaves of the opponent's claim it spoils, and rightly: of a half pocket,
// through one cell of the open pair and the cell beyond (the closed pair a
// domino), through a column where the square cannot move over (the other
// column's cell and the free one beside it a domino), and through a column where
// it can; of a contested domino, the follow-up it held back for the pair two
// lines on. Each also as its mirror image across the diagonal, the other side to
// move.
struct SpoilCase {
    const char* name;
    int rows;
    const char* cells;  // row by row, '#' filled
    int side;           // to move: 0 horizontal, 1 vertical
    int move;           // the move's left (top) cell
};
void PrintTo(const SpoilCase& c, std::ostream* os) { *os << c.name; }

class SpoiltClaims : public ::testing::TestWithParam<SpoilCase> {};

TEST_P(SpoiltClaims, LeaveEnoughAndTheMoveLoses) {
    const SpoilCase c = GetParam();
    const Position p = FromCells(c.rows, c.cells);
    const Geometry<std::uint64_t> g(p.rows, p.cols);
    const Side side = c.side == 0 ? Side::Computer : Side::Human;
    const SolvedView v(g, p, side);
    const int need = solver::detail::Pairs(v.x, v.ox) - solver::detail::Pairs(v.safeY, v.oy);
    const int anchor = std::countr_zero(g.cell[c.move][v.s]);
    const solver::detail::MovesAway<std::uint64_t> away = solver::detail::MovesAwayFromClaims(
        v.y, v.safeY, v.oy, g.across[v.s].data(), need, solver::detail::Anchors(v.x, v.ox));
    EXPECT_TRUE(solver::detail::Has(away.losing, anchor)) << Describe(p);
    // Without what the spoilt claims leave, no choice of the race is enough after the move.
    solver::detail::ClaimsAfterMove<std::uint64_t> theirs[solver::detail::kRaceChoices];
    const int choices = solver::detail::ClaimsChoicesAfterMove(v.y, v.safeY, v.oy, need, theirs);
    for (int k = 0; k < choices; ++k) {
        theirs[k].rescued = 0;
        EXPECT_FALSE(
            solver::detail::Has(solver::detail::MovesAcrossLeaving(theirs[k], need, v.oy), g.across[v.s][anchor]))
            << "choice " << k;
    }
    const std::vector<int> moves = solver_test::LegalMoves(p, side);
    const auto it = std::find(moves.begin(), moves.end(), c.move);
    ASSERT_NE(it, moves.end());
    solver_test::Reference judge;
    EXPECT_FALSE(judge.MovesThatWin(p, side)[static_cast<std::size_t>(it - moves.begin())]) << Describe(p);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SpoiltClaims,
                         ::testing::Values(SpoilCase{"beyondH", 4, ".###.#####...#...###", 0, 11},
                                           SpoilCase{"beyondV", 5, ".#..##..##.#####.#.#", 1, 6},
                                           SpoilCase{"columnDominoV", 4, "#####..##....##.#.#.", 1, 5},
                                           SpoilCase{"columnDominoH", 5, "#...#..###..#####.#.", 0, 1},
                                           SpoilCase{"squareMovedOverH", 4, ".##.#..#...#........", 0, 8},
                                           SpoilCase{"squareMovedOverV", 5, "....#.#.##......#...", 1, 13},
                                           SpoilCase{"freedFollowUpH", 4, "##...##.###.........", 0, 15},
                                           SpoilCase{"freedFollowUpV", 5, "###.##.......#...#..", 1, 3}),
                         CaseName());

// Small positions that the counts decide only through one kind of claim each
// (without it they say nothing), rightly: a tall pocket, a pocket whose run leaves
// a column back in the race, a shift beside an even safe run, a claim taken first
// for the follow-up beside the pair it makes safe, one taken first for the domino
// it leaves next to the pair played, one taken first for the half pocket it closes
// on a chosen domino, and the second claimer's follow-up and closing half pocket,
// each of which proves a loss for the side to move. Boards of four rows of five
// cells (six for the last), row by row ('#' filled), no free moves.
struct ShapeCase {
    const char* name;
    const char* cells;
    int side;     // to move: 0 horizontal, 1 vertical
    int verdict;  // what the counts say: +1 the side to move wins, -1 it loses
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// A shape's board seen from the side to move (x, ox) and from the other side (y, oy).
struct ShapeViews {
    explicit ShapeViews(const ShapeCase& c)
        : p(FromCells(4, c.cells)),
          g(4, p.cols),
          st(State<std::uint64_t>::FromEmpty(g, EmptyMask(p), 0)),
          ox(g.view[c.side]),
          oy(g.view[1 - c.side]),
          x(st.board[c.side]),
          y(st.board[1 - c.side]),
          safeX(solver::detail::SafeCells(x, ox)),
          safeY(solver::detail::SafeCells(y, oy)) {}
    Position p;
    Geometry<std::uint64_t> g;
    State<std::uint64_t> st;
    const solver::detail::Orient<std::uint64_t>& ox;
    const solver::detail::Orient<std::uint64_t>& oy;
    std::uint64_t x, y, safeX, safeY;
};

class ClaimShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ClaimShapes, DecideWithTheReference) {
    const ShapeCase c = GetParam();
    const ShapeViews v(c);
    const Position& p = v.p;
    ASSERT_TRUE(p.cols == 5 || p.cols == 6) << c.cells;
    ASSERT_EQ(p.covered.size(), static_cast<std::size_t>(4 * p.cols));
    const int verdict = CountsVerdict(v.x, v.y, v.safeX, v.safeY, v.ox, v.oy, 0, 0);
    EXPECT_EQ(verdict, c.verdict) << Describe(p);
    solver_test::Reference ref;
    EXPECT_EQ(ref.ToMoveWins(p, c.side == 0 ? Side::Computer : Side::Human), c.verdict > 0) << Describe(p);
}

INSTANTIATE_TEST_SUITE_P(Claims, ClaimShapes,
                         ::testing::Values(ShapeCase{"tallH", "########..#....#....", 0, 1},
                                           ShapeCase{"tallV", "#######...##...#....", 1, 1},
                                           ShapeCase{"pocketRunH", "###..###...##..##...", 0, -1},
                                           ShapeCase{"pocketRunV", "######.#....#...##..", 1, 1},
                                           ShapeCase{"shiftH", "####.#.##.#.#..#....", 0, -1},
                                           ShapeCase{"shiftV", "####.#.#.##.#.#.....", 1, 1},
                                           ShapeCase{"followUpH", "#########..#........", 0, 1},
                                           ShapeCase{"followUpV", "########...##.......", 1, 1},
                                           ShapeCase{"followUpDominoH", "....#...##..###.####", 0, 1},
                                           ShapeCase{"followUpDominoV", "#..........#########", 1, 1},
                                           ShapeCase{"closingSquareH", "............###..###", 0, 1},
                                           ShapeCase{"closingSquareV", "....#....#....#..###", 1, 1},
                                           ShapeCase{"followUpSecondH", ".......#...#..#.#.##", 0, -1},
                                           ShapeCase{"followUpSecondV", "......##..........##", 1, -1},
                                           ShapeCase{"closingSecondH", "...#.....#......##....##", 0, -1},
                                           ShapeCase{"closingSecondV", "................##..####", 1, -1}),
                         CaseName());

// Small positions that the claims race leaves open and the packing of both views
// decides, rightly: boards of 4 x 5 cells as above, no free moves.
class PackingShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PackingShapes, DecideWithTheReference) {
    const ShapeCase c = GetParam();
    const ShapeViews v(c);
    const Position& p = v.p;
    ASSERT_EQ(p.covered.size(), 20u);
    EXPECT_EQ(CountsVerdict(v.x, v.y, v.safeX, v.safeY, v.ox, v.oy, 0, 0), 0) << Describe(p);
    const solver::detail::CountingBounds<std::uint64_t> bounds(v.x, v.y, v.safeX, v.safeY, v.ox, v.oy, 0, 0);
    EXPECT_EQ(bounds.PackingVerdictOf(0, 0), c.verdict) << Describe(p);
    solver_test::Reference ref;
    EXPECT_EQ(ref.ToMoveWins(p, c.side == 0 ? Side::Computer : Side::Human), c.verdict > 0) << Describe(p);
}

INSTANTIATE_TEST_SUITE_P(Packings, PackingShapes,
                         ::testing::Values(ShapeCase{"winH", "#####.##.#..#..##..#", 0, 1},
                                           ShapeCase{"winV", "#.......#...#..#.#..", 1, 1},
                                           ShapeCase{"lossH", "......#...#..#.##.#.", 0, -1},
                                           ShapeCase{"lossV", ".....###....#...#..#", 1, -1}),
                         CaseName());

// The packing of one view read cell by cell (see docs/solver.md, "Area
// packing"): pockets leftmost first, line pair by line pair; then each line's
// dominoes at risk and idle cells, left to right; then its safe moves with a free
// cell beside them. The reference for PackAreas, which reads whole lines at once.
class CellPacking {
public:
    CellPacking(std::vector<bool> empty, int rows, int cols)
        : rows_(rows), cols_(cols), empty_(std::move(empty)), used_(empty_.size(), false) {}

    solver::detail::PackedAreas Pack() {
        for (int r = 0; r + 1 < rows_; ++r) PackPockets(r);
        for (int r = 0; r < rows_; ++r) PackLine(r);
        for (int r = 0; r < rows_; ++r) PackShifts(r);
        return out_;
    }

private:
    bool In(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }
    std::size_t At(int r, int c) const { return static_cast<std::size_t>(r * cols_ + c); }
    bool Filled(int r, int c) const { return !In(r, c) || !empty_[At(r, c)]; }
    bool Used(int r, int c) const { return In(r, c) && used_[At(r, c)]; }
    bool Free(int r, int c) const { return !Filled(r, c) && !Used(r, c); }
    bool Sheltered(int r, int c) const { return Filled(r - 1, c) && Filled(r + 1, c); }

    void PackPockets(int r) {
        std::vector<bool> open(static_cast<std::size_t>(cols_), false);
        for (int c = 0; c + 1 < cols_; ++c) {
            bool walled = true;
            for (const int at : {c, c + 1}) {
                walled = walled && Free(r, at) && Free(r + 1, at) && Filled(r - 1, at) && Filled(r + 2, at);
            }
            open[static_cast<std::size_t>(c)] = walled;
        }
        for (int c = 0; c + 1 < cols_; ++c) {
            if (!open[static_cast<std::size_t>(c)]) continue;
            for (const int at : {c, c + 1}) used_[At(r, at)] = used_[At(r + 1, at)] = true;
            ++out_.pockets;
            ++c;
        }
    }

    // A domino at risk on cells c and c + 1 of line r: shared when a crossing
    // domino could also spoil an area packed on the line before, or a domino of
    // ours on the line after.
    void AtRisk(int r, int c, bool half) {
        auto crowded = [&](int at) {
            return Used(r - 1, at) || (!Filled(r + 1, at) && (!Filled(r + 1, at - 1) || !Filled(r + 1, at + 1)));
        };
        const bool shared = crowded(c) || crowded(c + 1);
        used_[At(r, c)] = used_[At(r, c + 1)] = true;
        (shared ? out_.shared : out_.lone) += 1;
        if (half) (shared ? out_.sharedHalf : out_.loneHalf) += 1;
    }

    void PackLine(int r) {
        std::vector<bool> free(static_cast<std::size_t>(cols_), false);
        for (int c = 0; c < cols_; ++c) free[static_cast<std::size_t>(c)] = Free(r, c);
        enum class Held { kNothing, kSheltered, kOpen, kOpenSheltered, kOpenSafePair };
        Held held = Held::kNothing;
        int first = -1;  // the open cell held
        auto endRun = [&](int last) {
            if (held == Held::kSheltered) {
                ++out_.idle;
                used_[At(r, last)] = true;
            } else if (held == Held::kOpenSheltered) {
                AtRisk(r, first, true);
            }
            held = Held::kNothing;
        };
        for (int c = 0; c < cols_; ++c) {
            if (!free[static_cast<std::size_t>(c)]) {
                endRun(c - 1);
                continue;
            }
            const bool sheltered = Sheltered(r, c);
            switch (held) {
                case Held::kNothing:
                    held = sheltered ? Held::kSheltered : Held::kOpen;
                    first = c;
                    break;
                case Held::kSheltered:
                    if (!sheltered) AtRisk(r, c - 1, true);
                    held = Held::kNothing;
                    break;
                case Held::kOpen:
                    if (!sheltered) AtRisk(r, first, false);
                    held = sheltered ? Held::kOpenSheltered : Held::kNothing;
                    break;
                case Held::kOpenSheltered:
                    if (!sheltered) {
                        AtRisk(r, first, true);
                        first = c;
                    }
                    held = sheltered ? Held::kOpenSafePair : Held::kOpen;
                    break;
                case Held::kOpenSafePair:
                    if (!sheltered) first = c;
                    held = sheltered ? Held::kOpenSheltered : Held::kOpen;
                    break;
            }
        }
        endRun(cols_ - 1);
    }

    // The safe moves' own cells are taken for the rest of the line, not used.
    void PackShifts(int r) {
        std::vector<bool> safe(static_cast<std::size_t>(cols_ + 2), false);
        std::vector<bool> taken(static_cast<std::size_t>(cols_), false);
        for (int c = 0; c + 1 < cols_; ++c) {
            safe[static_cast<std::size_t>(c)] = Free(r, c) && Free(r, c + 1) && Sheltered(r, c) && Sheltered(r, c + 1);
        }
        auto open = [&](int c) {
            return Free(r, c) && !taken[static_cast<std::size_t>(c)] && !Used(r - 1, c) && !Used(r + 1, c);
        };
        for (int c = 0; c + 1 < cols_; ++c) {
            if (!safe[static_cast<std::size_t>(c)]) continue;
            taken[static_cast<std::size_t>(c)] = taken[static_cast<std::size_t>(c + 1)] = true;
            int spare = -1;
            if (open(c - 1))
                spare = c - 1;
            else if (open(c + 2) && !safe[static_cast<std::size_t>(c + 2)])
                spare = c + 2;
            ++c;
            if (spare < 0) continue;
            taken[static_cast<std::size_t>(spare)] = used_[At(r, spare)] = true;
            const bool up = !Filled(r - 1, spare) && Filled(r - 2, spare);
            const bool down = !Filled(r + 1, spare) && Filled(r + 2, spare);
            ++out_.shift[(up ? 1 : 0) + (down ? 1 : 0)];
        }
    }

    int rows_;
    int cols_;
    std::vector<bool> empty_;
    std::vector<bool> used_;
    solver::detail::PackedAreas out_;
};

// PackAreas against the cell-by-cell reading, on random boards from sparse to
// nearly empty.
template <class B>
void CheckPacking(int rows, int cols, std::mt19937& rng) {
    const solver::detail::Orient<B> o = solver::detail::Orient<B>::Make(rows, cols);
    for (int trial = 0; trial < 400; ++trial) {
        std::bernoulli_distribution in(0.3 + 0.1 * (trial % 7));
        B empty{0};
        std::vector<bool> cells;
        for (int i = 0; i < rows * cols; ++i) {
            cells.push_back(in(rng));
            if (cells.back()) empty |= solver::detail::Bit<B>(i);
        }
        const solver::detail::PackedAreas got = solver::detail::PackAreas(empty, o);
        const solver::detail::PackedAreas want = CellPacking(cells, rows, cols).Pack();
        ASSERT_TRUE(got.pockets == want.pockets && got.shared == want.shared && got.sharedHalf == want.sharedHalf &&
                    got.lone == want.lone && got.loneHalf == want.loneHalf && got.idle == want.idle &&
                    std::equal(got.shift, got.shift + 3, want.shift))
            << rows << "x" << cols << " trial " << trial;
    }
}

TEST(AreaPacking, MatchesACellByCellReading) {
    std::mt19937 rng(17);
    for (const auto& [rows, cols] : {std::pair{7, 9}, {9, 7}, {8, 8}, {4, 5}, {1, 12}}) {
        CheckPacking<std::uint64_t>(rows, cols, rng);
    }
    for (const auto& [rows, cols] : {std::pair{9, 9}, {10, 10}, {11, 11}, {8, 16}}) CheckPacking<U128>(rows, cols, rng);
}

// A race for claims is kept once counted (see CountClaims): the count of one
// must not depend on the races counted before it. The same cells are counted in
// views of two shapes, with their safe cells and with none, each with the count
// enough for either claimer low (a race that stops early) and high, all of them
// first in one order and then in the other, between the counts of other boards.
template <class B>
void CheckRacesCountedAgain(int rows, int cols, std::mt19937& rng) {
    using solver::detail::Claims;
    using solver::detail::Orient;
    struct Race {
        B x;
        B safe;
        const Orient<B>* o;
        int enoughFirst;
        int enoughSecond;
    };
    const Orient<B> views[2] = {Orient<B>::Make(rows, cols), Orient<B>::Make(cols, rows)};
    constexpr int kHigh = 1 << 20;
    const std::pair<int, int> enough[] = {{kHigh, kHigh}, {2, kHigh}, {kHigh, 2}, {4, 3}};
    std::vector<Race> races;
    for (int board = 0; board < 40; ++board) {
        B x{};
        for (int i = 0; i < rows * cols; ++i) {
            if (rng() % 4 != 0) x |= solver::detail::Bit<B>(i);
        }
        for (const Orient<B>& o : views) {
            for (const B safe : {solver::detail::SafeCells(x, o), B{0}}) {
                for (const auto& [first, second] : enough) races.push_back({x, safe, &o, first, second});
            }
        }
    }
    const auto count = [](const Race& r) {
        return solver::detail::CountClaims(r.x, r.safe, *r.o, r.enoughFirst, r.enoughSecond);
    };
    std::vector<Claims> firstTime;
    for (const Race& r : races) firstTime.push_back(count(r));
    for (std::size_t i = races.size(); i-- > 0;) {
        const Claims again = count(races[i]);
        ASSERT_TRUE(again.first == firstTime[i].first && again.second == firstTime[i].second) << "race " << i;
        // Counted in full, neither claimer gets less than where the count stopped.
        const Claims full = count({races[i].x, races[i].safe, races[i].o, kHigh, kHigh});
        ASSERT_TRUE(full.first >= again.first && full.second >= again.second) << "race " << i;
    }
}

TEST(ClaimsRace, CountedAgainTheSame) {
    std::mt19937 rng(23);
    CheckRacesCountedAgain<std::uint64_t>(6, 8, rng);
    CheckRacesCountedAgain<std::uint64_t>(5, 5, rng);
    CheckRacesCountedAgain<U128>(9, 11, rng);
}

struct CostlyCase {
    const char* name;
    int rows;
    int cols;
    int side;      // the player whose filling is counted: 0 horizontal, 1 vertical
    bool fromEnd;  // runs of the other side read from their last cell
};
void PrintTo(const CostlyCase& c, std::ostream* os) { *os << c.name; }

class CostlyCells : public ::testing::TestWithParam<CostlyCase> {};

// Filling any cells of the set, no two of them neighbours in a line of the other
// side, takes exactly one domino each from the other side's largest count: on
// random boards, for every way of reading the runs, both players and both shapes.
TEST_P(CostlyCells, EachCellFilledTakesOneDomino) {
    const CostlyCase c = GetParam();
    std::mt19937 rng(static_cast<unsigned>(c.rows * 31 + c.cols * 3 + c.side * 2 + (c.fromEnd ? 1 : 0)));
    const Geometry<std::uint64_t> g(c.rows, c.cols);
    const auto& ox = g.view[c.side];
    const auto& oy = g.view[1 - c.side];
    int filled = 0;
    for (int k = 0; k < 400 * kScale && !HasFailure(); ++k) {
        std::vector<std::uint8_t> empty(static_cast<std::size_t>(c.rows) * c.cols);
        const auto density = static_cast<unsigned>(3 + rng() % 6);  // in tenths
        for (auto& e : empty) e = rng() % 10 < density ? 1 : 0;
        State<std::uint64_t> st = State<std::uint64_t>::FromEmpty(g, empty, 0);
        const std::uint64_t costly = solver::detail::CostlyCells(st.board[c.side], ox, c.fromEnd);
        ASSERT_EQ(costly & ~st.board[c.side], 0u);
        const int before = solver::detail::Pairs(st.board[1 - c.side], oy);
        // Cells taken in a random order, each kept unless a neighbour across the
        // lines was taken already; every third board takes every cell it can.
        std::vector<int> cells;
        for (std::uint64_t m = costly; m != 0; m &= m - 1) cells.push_back(std::countr_zero(m));
        std::shuffle(cells.begin(), cells.end(), rng);
        std::uint64_t taken = 0;
        int count = 0;
        for (const int bit : cells) {
            const std::uint64_t b = std::uint64_t{1} << bit;
            if ((taken & ((b << ox.cols) | (b >> ox.cols))) != 0 || (k % 3 != 0 && rng() % 2 == 0)) continue;
            taken |= b;
            st.Fill(g.cell[g.real[c.side][bit]]);
            ++count;
            EXPECT_EQ(solver::detail::Pairs(st.board[1 - c.side], oy), before - count)
                << Describe(Position{c.rows, c.cols,
                                     [&] {
                                         std::vector<std::uint8_t> covered(empty.size());
                                         for (std::size_t i = 0; i < empty.size(); ++i)
                                             covered[i] = empty[i] == 0 ? 1 : 0;
                                         return covered;
                                     }()})
                << "after filling view bit " << bit;
        }
        filled += count;
    }
    EXPECT_GT(filled, 400 * kScale);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CostlyCells,
                         ::testing::Values(CostlyCase{"h6x6start", 6, 6, 0, false},
                                           CostlyCase{"h6x6end", 6, 6, 0, true},
                                           CostlyCase{"v7x5start", 7, 5, 1, false},
                                           CostlyCase{"v7x5end", 7, 5, 1, true}, CostlyCase{"h8x8end", 8, 8, 0, true},
                                           CostlyCase{"v8x8end", 8, 8, 1, true}),
                         CaseName());

class DominatedMoves : public ::testing::TestWithParam<BoundCase> {};

// The move a move at view bit `a` leans on (see DominatedMoves), found the long way:
// the stand-in for a free move that holds every empty cell across the lines from
// `a` and `a + 1`, all on one side; -1 if there is none.
int LeanedOn(int a, std::uint64_t x, std::uint64_t stand, int cols) {
    std::vector<int> across;
    for (const int cell : {a, a + 1}) {
        for (const int next : {cell - cols, cell + cols}) {
            if (next >= 0 && next < 64 && ((x >> next) & 1) != 0) across.push_back(next);
        }
    }
    if (across.empty()) return -1;
    for (int p = 0; p + 1 < 64; ++p) {
        if (((stand >> p) & 1) == 0) continue;
        if (std::all_of(across.begin(), across.end(), [&](int cell) { return cell == p || cell == p + 1; })) return p;
    }
    return -1;
}

// On every position the reference solves, free moves included: a move left out wins
// only if the move it was left out for wins too (its neighbour in the same run, the
// move it leans on across the lines, or for a safe domino the move kept in its place,
// else the free move), and some move kept wins whenever any move does; a safe domino
// never does better than a free move, nor a free move than a move at the end of a
// run that stands in for it, left out or not.
TEST_P(DominatedMoves, NeverBetterThanTheMoveKept) {
    const BoundCase c = GetParam();
    std::mt19937 rng(static_cast<unsigned>(c.rows * 17 + c.cols * 5 + c.maxEmpty));
    const Geometry<std::uint64_t> g(c.rows, c.cols);
    solver_test::Reference ref;
    solver_test::Reference judge;
    int leftOut = 0;
    int freeLeftOut = 0;
    int leaningLeftOut = 0;
    ref.onSolved = [&](const Position& full, Side side, bool) {
        const auto [p, reserve] = SplitFreeMoves(full, c.rows, c.cols);
        const int s = side == Side::Computer ? 0 : 1;
        const State<std::uint64_t> st = State<std::uint64_t>::FromEmpty(g, EmptyMask(p), reserve);
        const auto& ox = g.view[s];
        const std::uint64_t x = st.board[s];
        const bool hasFree = (s == 0 ? reserve : -reserve) > 0;
        const std::uint64_t anchors = solver::detail::Anchors(x, ox);
        const std::uint64_t safe = solver::detail::SafeCells(x, ox);
        const std::uint64_t starts = solver::detail::RunStarts(x, ox);
        const std::uint64_t ends = solver::detail::RunEnds(x, ox);
        const std::uint64_t dominated = solver::detail::DominatedMoves(x, safe, anchors, starts, ends, ox, hasFree);
        const std::uint64_t kept = anchors & ~dominated;
        const std::uint64_t standIns = solver::detail::AsGoodAsFreeMove(safe, kept, starts, ends);
        const std::uint64_t safeDominoes = anchors & safe & (safe >> 1);
        const bool freeKept = hasFree && standIns == 0;
        if (dominated == 0 && (safeDominoes == 0 || !hasFree) && (standIns == 0 || !hasFree)) return;
        const std::vector<int> legal = solver_test::LegalMoves(full, side);
        const std::vector<bool> wins = judge.MovesThatWin(full, side);
        bool freeWins = false;
        std::vector<bool> winsAt(64, false);
        for (std::size_t i = 0; i < legal.size(); ++i) {
            if (legal[i] >= c.rows * c.cols)
                freeWins = freeWins || wins[i];
            else
                winsAt[s == 0 ? legal[i] : g.across[0][legal[i]]] = wins[i];
        }
        SCOPED_TRACE(Describe(full) + (s == 0 ? "horizontal" : "vertical") + " to move");
        // A neighbour a move was left out for is kept, or left out in turn for a move
        // it leans on; and some move kept wins whenever any move does.
        const std::uint64_t standAll = solver::detail::AsGoodAsFreeMove(safe, anchors, starts, ends);
        auto movedWins = [&](int bit) {
            return bit >= 0 && bit < 64 && solver::detail::Has(anchors, bit) && winsAt[bit] &&
                   (solver::detail::Has(kept, bit) || LeanedOn(bit, x, standAll, ox.cols) >= 0);
        };
        bool anyWins = hasFree && freeWins;
        bool keptWinsAny = freeKept && freeWins;
        for (int a = 0; a < 64; ++a) {
            if (!solver::detail::Has(anchors, a) || !winsAt[a]) continue;
            anyWins = true;
            keptWinsAny = keptWinsAny || solver::detail::Has(kept, a);
        }
        EXPECT_EQ(keptWinsAny, anyWins) << "every winning move left out";
        for (int a = 0; a < 64; ++a) {
            if (!solver::detail::Has(anchors, a)) continue;
            const bool isSafe = solver::detail::Has(safeDominoes, a);
            if (isSafe && winsAt[a] && hasFree) {
                EXPECT_TRUE(freeWins) << "safe domino at view bit " << a;
            }
            if (!solver::detail::Has(dominated, a)) continue;
            ++leftOut;
            const int leanedOn = LeanedOn(a, x, standAll, ox.cols);
            if (leanedOn >= 0 && !isSafe) ++leaningLeftOut;
            if (!winsAt[a]) continue;
            const std::uint64_t first = standIns & (0 - standIns);
            const bool forStandIn = isSafe && (standIns != 0 ? winsAt[std::countr_zero(first)] : freeKept && freeWins);
            EXPECT_TRUE(movedWins(a + 1) || movedWins(a - 1) || forStandIn || (leanedOn >= 0 && winsAt[leanedOn]))
                << "move left out at view bit " << a;
        }
        if (hasFree && freeWins) {
            for (std::uint64_t m = standIns; m != 0; m &= m - 1) {
                EXPECT_TRUE(winsAt[std::countr_zero(m)]) << "stand-in at view bit " << std::countr_zero(m);
            }
        }
        if (hasFree && !freeKept) ++freeLeftOut;
    };
    for (int k = 0; k < c.count * kScale && !HasFailure(); ++k) {
        const Position p = solver_test::RandomGamePosition(c.rows, c.cols, c.maxEmpty, rng);
        const int most = std::min(2, c.cols / 3);
        const int reserve = static_cast<int>(rng() % (2 * most + 1)) - most;
        const Position full = WithFreeMoves(p, reserve);
        for (const Side side : {Side::Computer, Side::Human}) ref.ToMoveWins(full, side);
    }
    EXPECT_GT(leftOut, c.count * kScale);
    EXPECT_GT(freeLeftOut, c.count * kScale / 4);
    EXPECT_GT(leaningLeftOut, c.count * kScale / 4);
}

struct LeaningCase {
    const char* name;
    std::vector<std::string> rows;
    Side side;
    std::vector<int> leftOut;  // top or left cells of the moves left out, in row-major order
};
void PrintTo(const LeaningCase& c, std::ostream* os) { *os << c.name; }

class LeaningMoves : public ::testing::TestWithParam<LeaningCase> {};

// A move whose empty neighbours across the lines all lie in one move that stands in
// for a free move is left out for that move, and of two that lean on each other
// only one; boards drawn for the horizontal player are turned for the vertical one.
TEST_P(LeaningMoves, LeftOutForTheMoveLeanedOn) {
    const LeaningCase c = GetParam();
    const Position p = FromRows(c.rows);
    const Geometry<std::uint64_t> g(p.rows, p.cols);
    const int s = c.side == Side::Computer ? 0 : 1;
    const State<std::uint64_t> st = State<std::uint64_t>::FromEmpty(g, EmptyMask(p), 0);
    const auto& ox = g.view[s];
    const std::uint64_t x = st.board[s];
    const std::uint64_t anchors = solver::detail::Anchors(x, ox);
    const std::uint64_t dominated =
        solver::detail::DominatedMoves(x, solver::detail::SafeCells(x, ox), anchors, solver::detail::RunStarts(x, ox),
                                       solver::detail::RunEnds(x, ox), ox);
    std::vector<int> leftOut;
    for (std::uint64_t m = dominated; m != 0; m &= m - 1) leftOut.push_back(g.real[s][std::countr_zero(m)]);
    std::sort(leftOut.begin(), leftOut.end());
    EXPECT_EQ(leftOut, c.leftOut) << Describe(p);
    // Every move left out loses whenever the moves kept do.
    solver_test::Reference judge;
    const std::vector<int> legal = solver_test::LegalMoves(p, c.side);
    const std::vector<bool> wins = judge.MovesThatWin(p, c.side);
    bool keptWins = false;
    bool anyWins = false;
    for (std::size_t i = 0; i < legal.size(); ++i) {
        anyWins = anyWins || wins[i];
        keptWins = keptWins || (wins[i] && std::find(leftOut.begin(), leftOut.end(), legal[i]) == leftOut.end());
    }
    EXPECT_EQ(keptWins, anyWins);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LeaningMoves,
                         ::testing::Values(
                             // A closed 2 x 2 square: the two moves lean on each other, the lower one goes.
                             LeaningCase{"squareBoth", {"..##", "..##", "####"}, Side::Computer, {4}},
                             // Open below: only the upper move leans, on the lower one.
                             LeaningCase{"squareOpenBelow", {"..##", "..##", ".###"}, Side::Computer, {0}},
                             // Shifted by a cell: the upper move's only open neighbour is under its right
                             // cell, the lower move's only one above its left cell.
                             LeaningCase{"shiftedRight", {"#..#", "##..", "####"}, Side::Computer, {6}},
                             // The lower move at the start of a run of four stands in for no free move (the
                             // cell after it is open below): the one above does not lean on it, but it
                             // leans on that one, a whole run.
                             LeaningCase{"notAStandIn", {"..###", "....#", "##.##"}, Side::Computer, {5}},
                             // Three whole rows: the outer moves lean on the middle one, which leans on neither.
                             LeaningCase{"threeRows", {"..", "..", ".."}, Side::Computer, {0, 4}},
                             // No move stands in for a free move: nothing is left out.
                             LeaningCase{"open", {"....", "....", "...."}, Side::Computer, {}},
                             // Shapes above turned a quarter, for the vertical player.
                             LeaningCase{"squareBothTurned", {"..#", "..#", "###", "###"}, Side::Human, {1}},
                             LeaningCase{"shiftedRightTurned", {"###", ".##", "..#", "#.#"}, Side::Human, {7}}),
                         CaseName());

INSTANTIATE_TEST_SUITE_P(Boards, DominatedMoves,
                         ::testing::Values(BoundCase{"b5x5", 5, 5, 18, 150}, BoundCase{"b6x7", 6, 7, 20, 150},
                                           BoundCase{"b8x8", 8, 8, 20, 150}),
                         CaseName());

}  // namespace
