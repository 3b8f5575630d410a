// The root candidates are valued on several threads; nothing a caller can see
// may depend on how many: the lines and their order, the move chosen, the
// numbers drawn, the horizon count and the board afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "game_state.h"
#include "look_ahead.h"
#include "random.h"
#include "root_values.h"
#include "test_support.h"
#include "turn.h"

namespace {

struct TurnResult {
    std::vector<std::string> computerLines;
    int move = 0;
    std::uint64_t stateAfter = 0;
    std::uint64_t evaluated = 0;
    std::vector<std::string> hintLines;
    Snapshot boardAfter;
    bool operator==(const TurnResult&) const = default;
};

TurnResult RunWithThreads(int threads, const std::string& moves, int rows, int cols, int level, std::uint64_t state) {
    tileblock::SetSearchThreads(threads);
    kFastEngine.setUp(rows, cols, level);
    EXPECT_TRUE(kFastEngine.PlayMoves(moves));
    TurnResult r;
    SetRandomState(state);
    const std::uint64_t before = HorizonEvaluations();
    HintScores(r.hintLines);
    r.move = ComputerTurn(r.computerLines);
    r.evaluated = HorizonEvaluations() - before;
    r.stateAfter = RandomState();
    r.boardAfter = Snap(*Board);
    kFastEngine.tearDown();
    tileblock::SetSearchThreads(0);
    return r;
}

TEST(RootThreads, SameTurnsAndHintsWithOneTwoOrThreeThreads) {
#ifdef TILEBLOCK_SANITIZED
    constexpr int kPositions = 60;
#else
    constexpr int kPositions = 400;
#endif
    std::mt19937 rng(20261214);
    for (int n = 0; n < kPositions; ++n) {
        const int rows = 1 + static_cast<int>(rng() % 9);
        const int cols = 1 + static_cast<int>(rng() % 9);
        const std::string moves = RandomMoves(rng, rows, cols, static_cast<int>(rng() % (rows * cols / 2 + 1)));
        const int level = static_cast<int>(rng() % 4) - (rows * cols <= 16 ? 1 : 0);
        const std::uint64_t state = (static_cast<std::uint64_t>(rng()) << 32) | rng();

        const TurnResult one = RunWithThreads(1, moves, rows, cols, level, state);
        for (const int threads : {2, 3}) {
            EXPECT_EQ(RunWithThreads(threads, moves, rows, cols, level, state), one)
                << rows << "x" << cols << " level " << level << " moves: " << moves << " threads " << threads;
        }
    }
}

TEST(RootThreads, ProgressCountsEveryCandidateOnceInOrder) {
    tileblock::SetSearchThreads(2);
    kFastEngine.setUp(6, 6, 3);
    std::vector<std::pair<int, int>> reports;
    const RootValuation valuation =
        ValueComputerMoves(*Board, Level, [&](int done, int total) { reports.emplace_back(done, total); });
    ASSERT_EQ(valuation.candidates.size(), 30U);
    ASSERT_EQ(reports.size(), 30U);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(reports[i], std::make_pair(i + 1, 30));
    kFastEngine.tearDown();
    tileblock::SetSearchThreads(0);
}

// A think stopped part way, by the look-ahead and by the game solver (a
// negative level), returns soon and leaves the board as it was; the solver,
// shared for the program's life, still answers correctly afterwards.
TEST(RootThreads, StopEndsALongThinkSoonWithoutTouchingTheBoard) {
    for (const int level : {9, -1}) {
        kFastEngine.setUp(8, 8, level);  // minutes of work if either ran to the end
        const Snapshot before = Snap(*Board);
        std::atomic<bool> stop{false};
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            stop = true;
        });
        const auto start = std::chrono::steady_clock::now();
        const RootValuation valuation = ValueComputerMoves(*Board, Level, {}, &stop);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        stopper.join();
        EXPECT_EQ(valuation.values.size(), valuation.candidates.size());
        EXPECT_LT(elapsed, std::chrono::seconds(10)) << "level " << level;
        EXPECT_EQ(Snap(*Board), before);
        kFastEngine.tearDown();
    }
    // Whoever moves first loses the empty 5x5.
    kFastEngine.setUp(5, 5, -1);
    std::vector<std::string> lines;
    HintScores(lines);
    for (const std::string& line : lines) EXPECT_EQ(line.substr(line.find(':')), ":-1000") << line;
    kFastEngine.tearDown();
}

}  // namespace
