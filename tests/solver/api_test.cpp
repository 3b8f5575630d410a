// The solver's interface: argument checks, the shape of MovesThatWin, the table's
// bound, node counting, and the same answers whatever the number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <stdexcept>
#include <thread>

#include "empty_board.h"
#include "reference.h"
#include "solver.h"

namespace {

using solver::Position;
using solver::Side;

using solver_test::Empty;

TEST(SolverArguments, BadShapesAreRefused) {
    solver::Solver s(1 << 16);
    const Position bad[] = {
        Position{0, 5, {}},
        Position{5, 0, {}},
        Position{201, 1, std::vector<std::uint8_t>(201, 0)},
        Position{1, 201, std::vector<std::uint8_t>(201, 0)},
        Position{-3, -3, std::vector<std::uint8_t>(9, 0)},
        Position{3, 3, std::vector<std::uint8_t>(8, 0)},   // one cell short
        Position{3, 3, std::vector<std::uint8_t>(10, 0)},  // one cell too many
    };
    for (const Position& p : bad) {
        EXPECT_THROW(s.ToMoveWins(p, Side::Computer), std::invalid_argument);
        EXPECT_THROW(s.MovesThatWin(p, Side::Human), std::invalid_argument);
    }
    EXPECT_NO_THROW(s.ToMoveWins(Empty(200, 1), Side::Human));
}

// Covered cells may hold any nonzero value.
TEST(SolverArguments, AnyNonzeroMarksACoveredCell) {
    solver::Solver s(1 << 16);
    Position p{2, 2, {1, 2, 0, 0}};  // the top row is taken
    Position q{2, 2, {255, 7, 0, 0}};
    EXPECT_EQ(s.ToMoveWins(p, Side::Human), s.ToMoveWins(q, Side::Human));
    EXPECT_TRUE(s.ToMoveWins(q, Side::Computer));
    EXPECT_FALSE(s.ToMoveWins(q, Side::Human));
}

// One entry per legal move of the mover, in row-major order of its top or left
// cell; none when the mover is stuck.
TEST(MovesThatWin, OneEntryPerLegalMoveInRowMajorOrder) {
    solver_test::Reference ref;
    solver::Solver s(1 << 20);
    // Two rows of three: the horizontal player's every move wins; the vertical
    // player wins only in the middle column, which leaves no horizontal move.
    const Position twoByThree = Empty(2, 3);
    EXPECT_EQ(s.MovesThatWin(twoByThree, Side::Computer), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(s.MovesThatWin(twoByThree, Side::Human), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(ref.MovesThatWin(twoByThree, Side::Human), (std::vector<bool>{false, true, false}));

    const Position row = Empty(1, 6);
    EXPECT_TRUE(s.MovesThatWin(row, Side::Human).empty());
    EXPECT_EQ(s.MovesThatWin(row, Side::Computer).size(), 5u);
}

// Given moves are valued one at a time, as the moves of the whole list would be,
// with progress told after each; a stop ends the call before its next move.
TEST(MovesThatWin, GivenMovesOneAtATimeWithProgress) {
    std::mt19937 rng(17);
    solver::Solver s(1 << 20);
    s.SetThreads(2);
    for (int k = 0; k < 6; ++k) {
        const Position p = solver_test::RandomGamePosition(6, 6, 24, rng);
        for (const Side side : {Side::Computer, Side::Human}) {
            const std::vector<int> legal = solver_test::LegalMoves(p, side);
            const std::vector<bool> all = s.MovesThatWin(p, side);
            // Every other legal move, from the last back, to show that order and gaps are kept.
            std::vector<int> some;
            std::vector<bool> expected;
            for (std::size_t m = legal.size(); m-- > 0;) {
                if (m % 2 == 0) continue;
                some.push_back(legal[m]);
                expected.push_back(all[m]);
            }
            std::vector<std::pair<int, int>> told;
            auto tell = [&](int valued, int total) { told.emplace_back(valued, total); };
            const std::vector<bool> wins = s.MovesThatWin(p, side, some, tell);
            EXPECT_EQ(wins, expected);
            ASSERT_EQ(told.size(), some.size());
            for (std::size_t i = 0; i < told.size(); ++i) {
                EXPECT_EQ(told[i], std::make_pair(static_cast<int>(i) + 1, static_cast<int>(some.size())));
            }
        }
    }

    // Stopped after the second move: two valued, the rest left out.
    const Position board = Empty(5, 5);
    const std::vector<int> moves = solver_test::LegalMoves(board, Side::Human);
    std::atomic<bool> stop{false};
    s.StopWhen(&stop);
    const auto stopped = s.MovesThatWin(board, Side::Human, moves, [&](int valued, int) { stop = valued == 2; });
    EXPECT_EQ(stopped.size(), 2u);
    EXPECT_TRUE(s.MovesThatWin(board, Side::Human, moves).empty());
    s.StopWhen(nullptr);
    EXPECT_EQ(s.MovesThatWin(board, Side::Human, moves), s.MovesThatWin(board, Side::Human));
}

TEST(MovesThatWin, GivenMovesMustBeLegal) {
    solver::Solver s(1 << 16);
    Position p = Empty(3, 4);
    p.covered[5] = 1;
    struct Bad {
        const char* name;
        Side mover;
        int move;
    };
    const Bad bad[] = {
        {"before the board", Side::Computer, -1},  {"past the board", Side::Human, 12},
        {"off the right edge", Side::Computer, 3}, {"off the bottom edge", Side::Human, 9},
        {"on a covered cell", Side::Computer, 5},  {"onto a covered cell", Side::Human, 1},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_THROW(s.MovesThatWin(p, b.mover, {0, b.move}), std::invalid_argument);
    }
    EXPECT_EQ(s.MovesThatWin(p, Side::Human, {}), std::vector<bool>{});
}

TEST(SolverTable, StaysWithinTheBoundGiven) {
    EXPECT_EQ(solver::Solver(std::size_t{256} << 20).TableBytes(), std::size_t{256} << 20);
    EXPECT_EQ(solver::Solver(1000).TableBytes(), 512u);  // 15 buckets of 64 bytes fit: 8 are used
    EXPECT_EQ(solver::Solver(0).TableBytes(), 64u);
}

TEST(SolverTable, ClearForgetsButKeepsAnswers) {
    solver::Solver s(1 << 20);
    const Position p = Empty(4, 5);
    const bool before = s.ToMoveWins(p, Side::Computer);
    const std::uint64_t afterFirst = s.Nodes();
    EXPECT_GT(afterFirst, 0u);
    s.ToMoveWins(p, Side::Computer);
    const std::uint64_t repeat = s.Nodes() - afterFirst;
    s.Clear();
    EXPECT_EQ(s.ToMoveWins(p, Side::Computer), before);
    const std::uint64_t afresh = s.Nodes() - afterFirst - repeat;
    EXPECT_LT(repeat, afresh);  // the table answered the repeat at once
}

// Several threads share the table and split the work; they must agree with one.
TEST(SolverThreads, SameAnswersWithOneOrTwoThreads) {
    std::mt19937 rng(11);
    solver::Solver one(std::size_t{16} << 20);
    one.SetThreads(1);
    solver::Solver two(std::size_t{16} << 20);
    two.SetThreads(2);
    EXPECT_EQ(one.Threads(), 1);
    EXPECT_EQ(two.Threads(), 2);
#ifdef TILEBLOCK_SANITIZED
    const int count = 2;
#else
    const int count = 6;
#endif
    for (int k = 0; k < count; ++k) {
        const Position p = solver_test::RandomGamePosition(7, 7, 34, rng);
        for (const Side side : {Side::Computer, Side::Human}) {
            EXPECT_EQ(one.ToMoveWins(p, side), two.ToMoveWins(p, side));
            EXPECT_EQ(one.MovesThatWin(p, side), two.MovesThatWin(p, side));
        }
    }
    EXPECT_EQ(two.MovesThatWin(Empty(6, 6), Side::Computer), one.MovesThatWin(Empty(6, 6), Side::Computer));
#ifndef TILEBLOCK_SANITIZED
    // Large enough for one thread to find, now and then, that the other has solved
    // a position on its path meanwhile, and to unwind to it.
    EXPECT_EQ(two.MovesThatWin(Empty(6, 7), Side::Human), one.MovesThatWin(Empty(6, 7), Side::Human));
#endif
}

// A stop flag ends long calls, running or new, on every thread; what was learnt
// before stays right, so the same Solver answers correctly afterwards.
TEST(SolverStop, EndsLongCallsAndKeepsTheTableRight) {
    using Clock = std::chrono::steady_clock;
    struct LongCall {
        const char* name;
        std::function<void(solver::Solver&)> run;
    };
    const LongCall calls[] = {
        {"empty 8x8, one outcome", [](solver::Solver& s) { s.ToMoveWins(Empty(8, 8), Side::Computer); }},
        {"empty 8x8, every move", [](solver::Solver& s) { s.MovesThatWin(Empty(8, 8), Side::Human); }},
        {"empty 20x20, wide board", [](solver::Solver& s) { s.ToMoveWins(Empty(20, 20), Side::Human); }},
    };
    solver::Solver s(std::size_t{32} << 20);
    s.SetThreads(2);
    std::atomic<bool> stop{false};
    s.StopWhen(&stop);
    for (const LongCall& call : calls) {
        SCOPED_TRACE(call.name);
        // Stopped while running.
        stop = false;
        std::thread stopper([&stop] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            stop = true;
        });
        const auto start = Clock::now();
        call.run(s);
        const auto took = Clock::now() - start;
        stopper.join();
        EXPECT_LT(took, std::chrono::seconds(10));
        // Stopped before it starts.
        const auto again = Clock::now();
        call.run(s);
        EXPECT_LT(Clock::now() - again, std::chrono::seconds(10));
    }

    stop = false;
    EXPECT_FALSE(s.ToMoveWins(Empty(5, 5), Side::Computer));
    EXPECT_FALSE(s.ToMoveWins(Empty(5, 5), Side::Human));
    EXPECT_TRUE(s.ToMoveWins(Empty(4, 4), Side::Human));
    solver::Solver fresh(std::size_t{32} << 20);
    EXPECT_EQ(s.MovesThatWin(Empty(6, 6), Side::Computer), fresh.MovesThatWin(Empty(6, 6), Side::Computer));
    std::mt19937 rng(5);
    solver_test::Reference ref;
    for (int k = 0; k < 10; ++k) {
        const Position p = solver_test::RandomGamePosition(8, 8, 20, rng);
        for (const Side side : {Side::Computer, Side::Human}) {
            ASSERT_EQ(s.ToMoveWins(p, side), ref.ToMoveWins(p, side));
            ASSERT_EQ(s.MovesThatWin(p, side), ref.MovesThatWin(p, side));
        }
    }
    // Without a flag nothing stops.
    s.StopWhen(nullptr);
    EXPECT_FALSE(s.ToMoveWins(Empty(5, 5), Side::Computer));
}

}  // namespace
