// A call with a budget of positions: it gives up without an answer once the
// budget is spent, answers as an unbounded call does when it is not, and leaves
// the table right either way. Also the table's size: the machine's default and a
// size changed between calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <optional>
#include <random>
#include <thread>

#include <unistd.h>

#include "empty_board.h"
#include "reference.h"
#include "solver.h"

namespace {

using solver::Position;
using solver::Side;

using solver_test::Empty;

// The budget is drawn on in blocks of this many positions per thread.
constexpr std::uint64_t kBlock = 1024;

class SolverBudget : public testing::TestWithParam<int> {
protected:
    SolverBudget() { s.SetThreads(GetParam()); }
    solver::Solver s{std::size_t{32} << 20};
};

// Boards whose proof takes far more positions than the budget, the last one
// too large for the fast search. The positions searched stay within a block
// per thread of the budget.
TEST_P(SolverBudget, ASmallBudgetGivesNoAnswer) {
    const struct {
        Position board;
        Side toMove;
        std::uint64_t budget;
    } cases[] = {
        {Empty(8, 8), Side::Computer, 1},
        {Empty(8, 8), Side::Human, 50'000},
        {Empty(7, 9), Side::Human, 10'000},
        {Empty(20, 20), Side::Computer, 5'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.board.rows << "x" << c.board.cols << " budget " << c.budget);
        const std::uint64_t before = s.Nodes();
        EXPECT_EQ(s.ToMoveWinsWithin(c.board, c.toMove, c.budget), std::nullopt);
        EXPECT_LE(s.Nodes() - before, c.budget + 2 * kBlock * static_cast<std::uint64_t>(s.Threads()));
    }
}

// Budgets from far too small to ample on positions met in play: each call
// answers right (as an unbounded solver of its own does) or not at all, and what
// it left in the table keeps every later answer right.
TEST_P(SolverBudget, EveryBudgetAnswersRightOrNotAtAll) {
    std::mt19937 rng(29);
    solver::Solver yardstick(std::size_t{32} << 20);
    int unanswered = 0;
    int answered = 0;
    for (int k = 0; k < 3 * solver_test::kScale; ++k) {
        const Position p = solver_test::RandomGamePosition(8, 8, 44, rng);
        for (const Side side : {Side::Computer, Side::Human}) {
            SCOPED_TRACE(solver_test::Describe(p));
            const bool wins = yardstick.ToMoveWins(p, side);
            for (const std::uint64_t budget :
                 {std::uint64_t{1} << 8, std::uint64_t{1} << 12, std::uint64_t{1} << 16, std::uint64_t{1} << 40}) {
                const std::optional<bool> answer = s.ToMoveWinsWithin(p, side, budget);
                if (answer.has_value()) {
                    ++answered;
                    ASSERT_EQ(*answer, wins) << "budget " << budget;
                } else {
                    ++unanswered;
                }
            }
            ASSERT_EQ(s.ToMoveWins(p, side), wins);
        }
    }
    EXPECT_GT(unanswered, 0);
    EXPECT_GT(answered, 0);
}

// An ample budget answers as the unbounded call, and a later unbounded call on a
// board a budget gave up on is right.
TEST_P(SolverBudget, AnAmpleBudgetAnswersAndGivingUpLeavesTheTableRight) {
    solver::Solver fresh(std::size_t{32} << 20);
    const Position board = Empty(6, 8);
    for (const Side side : {Side::Computer, Side::Human}) {
        const bool wins = fresh.ToMoveWins(board, side);
        s.Clear();  // each side from an empty table
        EXPECT_EQ(s.ToMoveWinsWithin(board, side, 3000), std::nullopt);
        EXPECT_EQ(s.ToMoveWins(board, side), wins);
        s.Clear();
        EXPECT_EQ(s.ToMoveWinsWithin(board, side, std::uint64_t{1} << 40), wins);
        EXPECT_EQ(s.ToMoveWinsWithin(board, side, UINT64_MAX), wins);
    }
}

// A stopped call has no answer, whatever its budget.
TEST_P(SolverBudget, AStoppedCallHasNoAnswer) {
    std::atomic<bool> stop{true};
    s.StopWhen(&stop);
    EXPECT_EQ(s.ToMoveWinsWithin(Empty(4, 4), Side::Human, UINT64_MAX), std::nullopt);
    s.StopWhen(nullptr);
    EXPECT_EQ(s.ToMoveWinsWithin(Empty(4, 4), Side::Human, UINT64_MAX), true);
}

// The count a progress line reads while a call runs, from another thread: never
// ahead of the call's own count, and the same once the call ends, with a budget
// and without.
TEST_P(SolverBudget, ThePositionsSoFarCatchUpWithTheCallsCount) {
    for (const std::optional<std::uint64_t> budget :
         {std::optional<std::uint64_t>{}, std::optional<std::uint64_t>{50'000}}) {
        SCOPED_TRACE(budget ? "with a budget" : "without a budget");
        s.Clear();
        std::atomic<bool> running{true};
        std::uint64_t mostSeen = 0;
        std::thread reader([&] {
            while (running.load()) mostSeen = std::max(mostSeen, s.PositionsSoFar());
        });
        if (budget) {
            s.ToMoveWinsWithin(Empty(8, 8), Side::Human, *budget);
        } else {
            s.ToMoveWins(Empty(7, 7), Side::Human);
        }
        running = false;
        reader.join();
        EXPECT_LE(mostSeen, s.Nodes());
        EXPECT_EQ(s.PositionsSoFar(), s.Nodes());
    }
}

INSTANTIATE_TEST_SUITE_P(On, SolverBudget, testing::Values(1, 2), [](const testing::TestParamInfo<int>& test) {
    return std::to_string(test.param) + "Threads";
});

// A proof's table may take a quarter of the memory (it touches what it needs);
// a shared one, used whole at once, stays small.
TEST(SolverTableSize, DefaultsArePowersOfTwoWithinTheirBounds) {
    const std::size_t proof = solver::DefaultTableBytes();
    const std::size_t shared = solver::DefaultSharedTableBytes();
    for (const std::size_t bytes : {proof, shared}) {
        EXPECT_TRUE(std::has_single_bit(bytes));
        EXPECT_GE(bytes, std::size_t{64} << 20);
    }
    EXPECT_LE(shared, std::size_t{256} << 20);
    EXPECT_GE(proof, shared);
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageBytes = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageBytes > 0 && proof > (std::size_t{64} << 20)) {
        EXPECT_LE(proof, static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageBytes) / 4);
    }
}

// A new size forgets what was learnt and bounds the table from the next call on.
TEST(SolverTableSize, ChangesBetweenCalls) {
    solver::Solver s(std::size_t{1} << 20);
    EXPECT_EQ(s.TableBytes(), std::size_t{1} << 20);
    const bool wins = s.ToMoveWins(Empty(6, 6), Side::Computer);
    s.SetTableBytes((std::size_t{3} << 20) + 5);
    EXPECT_EQ(s.TableBytes(), std::size_t{2} << 20);
    EXPECT_EQ(s.ToMoveWins(Empty(6, 6), Side::Computer), wins);
    s.SetTableBytes(10);
    EXPECT_EQ(s.TableBytes(), 64u) << "one bucket at least";
    EXPECT_EQ(s.ToMoveWins(Empty(6, 6), Side::Computer), wins);
}

}  // namespace
