// The fast engine against the reference on random positions: the same lists,
// scores, values, evaluation counts, lines, chosen moves and generator state,
// and Board untouched by every call that must not change it.
//
// Everything is drawn from a fixed seed; a failure prints the position as a
// replayable move list and a picture, with the level and the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <sstream>

#include "game_state.h"
#include "look_ahead.h"
#include "move_list.h"
#include "random.h"
#include "test_support.h"
#include "turn.h"

namespace {

constexpr int C = PLAYER_COMPUTER;
constexpr int H = PLAYER_HUMAN;

// How much the comparison does; instrumented builds do less. kBudget bounds
// m^(level + 1) for a root loop, m being the larger of the two move counts.
#ifdef TILEBLOCK_SANITIZED
constexpr int kSmallGames = 250;
constexpr int kWideGamesPerShape = 3;
constexpr double kBudget = 3e6;
#else
constexpr int kSmallGames = 1500;
constexpr int kWideGamesPerShape = 12;
constexpr double kBudget = 3e7;
#endif
constexpr int kTurnsPerGame = 3;  // positions checked along each game

struct Totals {
    int positions = 0;
    int rootCalls = 0;
    int negativeLevels = 0;
    int deepOnLargeBoards = 0;  // level 2 or more with over 40 empty cells
    std::uint64_t evaluations = 0;
};

std::vector<int> FastList(int player) {
    std::vector<int> out(static_cast<std::size_t>(RowCount * ColCount) + 1);
    out.resize(static_cast<std::size_t>(::ListMoves(out.data(), player)));
    return out;
}

std::vector<int> RefList(int player) {
    std::vector<int> out(static_cast<std::size_t>(reference::RowCount * reference::ColCount) + 1);
    out.resize(static_cast<std::size_t>(reference::ListMoves(out.data(), player)));
    return out;
}

// A window for a root call: mostly the full one, else narrow ones around the
// usual values, one-sided ones and wide ones.
std::pair<int, int> RandomWindow(std::mt19937& rng) {
    switch (rng() % 6) {
        case 0:
        case 1:
            return {-1000, 1000};
        case 2: {
            int a = static_cast<int>(rng() % 13) - 6;
            return {a, a + 1 + static_cast<int>(rng() % 4)};
        }
        case 3:
            return {-1000, static_cast<int>(rng() % 11) - 5};
        case 4:
            return {static_cast<int>(rng() % 11) - 5, 1000};
        default: {
            int a = static_cast<int>(rng() % 4001) - 2000;
            int b = static_cast<int>(rng() % 4001) - 2000;
            if (a == b) b++;
            return {std::min(a, b), std::max(a, b)};
        }
    }
}

// A level that keeps the reference quick on this position. Positions with few
// empty cells are also searched to the end with negative (and huge) levels.
int RandomLevel(std::mt19937& rng, const Snapshot& s, int computerMoves, int humanMoves) {
    int empty = 0;
    for (int v : s.cells) empty += v == 0;
    if (empty <= 14 || computerMoves + humanMoves <= 8) {
        switch (rng() % 10) {
            case 0:
                return INT_MIN;
            case 1:
                return INT_MAX;
            case 2:
            case 3:
                return -1 - static_cast<int>(rng() % 3);
            default:
                return static_cast<int>(rng() % 9);
        }
    }
    // The root loop costs about m^(level + 1) positions without pruning; the
    // pruning makes the real count far smaller.
    double m = std::max(2, std::max(computerMoves, humanMoves));
    int maxLevel = 0;
    double cost = m * m;
    while (maxLevel < 4 && cost * m <= kBudget) {
        cost *= m;
        maxLevel++;
    }
    return static_cast<int>(rng() % static_cast<unsigned>(maxLevel + 1));
}

std::string Describe(const Snapshot& s, int level) {
    std::ostringstream out;
    out << "level " << level << "\n" << Picture(s);
    return out.str();
}

// Compares everything on the current twin position; leaves both boards with
// the computer's move played (or unchanged when it has none).
void CheckPosition(TwinGame& g, std::mt19937& rng, Totals& totals) {
    Snapshot s = g.RefSnap();
    ASSERT_EQ(g.FastSnap(), s) << "boards differ before the checks\n" << Picture(g.FastSnap()) << Picture(s);

    std::vector<int> computerList = RefList(C), humanList = RefList(H);
    int level = RandomLevel(rng, s, static_cast<int>(computerList.size()), static_cast<int>(humanList.size()));
    g.SetLevel(level);
    const std::string where = Describe(s, level);
    totals.positions++;
    totals.negativeLevels += level < 0;
    totals.deepOnLargeBoards += level >= 2 && std::count(s.cells.begin(), s.cells.end(), 0) > 40;

    ASSERT_EQ(FastList(C), computerList) << where;
    ASSERT_EQ(FastList(H), humanList) << where;
    ASSERT_EQ(::Board->Evaluate(), reference::Board->Evaluate()) << where;
    ASSERT_EQ(g.FastSnap(), s) << "Evaluate changed the board\n" << where;

    // Root calls on a few candidates of each side, random windows.
    for (int player : {C, H}) {
        const std::vector<int>& list = player == C ? computerList : humanList;
        for (int t = 0; t < 3 && !list.empty(); t++) {
            int cell = list[rng() % list.size()];
            auto [alpha, beta] = RandomWindow(rng);
            std::uint64_t fastBefore = HorizonEvaluations(), refBefore = reference::Evaluations;
            int fast = player == C ? ::ComputerMoveValue(cell, alpha, beta, level)
                                   : ::HumanMoveValue(cell, alpha, beta, level);
            int ref = player == C ? reference::ComputerMoveValue(cell, alpha, beta, level)
                                  : reference::HumanMoveValue(cell, alpha, beta, level);
            std::uint64_t fastCount = HorizonEvaluations() - fastBefore, refCount = reference::Evaluations - refBefore;
            std::string call = std::string(player == C ? "ComputerMoveValue(" : "HumanMoveValue(") +
                               std::to_string(cell) + ", " + std::to_string(alpha) + ", " + std::to_string(beta) +
                               ", " + std::to_string(level) + ")\n";
            ASSERT_EQ(fast, ref) << call << where;
            ASSERT_EQ(fastCount, refCount) << "evaluations of " << call << where;
            ASSERT_EQ(g.FastSnap(), s) << "board changed by " << call << where;
            ASSERT_EQ(g.RefSnap(), s) << "reference board changed by " << call << where;
            totals.rootCalls++;
            totals.evaluations += refCount;
        }
    }

    // The hint.
    {
        std::uint64_t state = rng() | (std::uint64_t{rng()} << 32);
        SetRandomState(state);
        reference::SetRandomState(state);
        std::uint64_t fastBefore = HorizonEvaluations(), refBefore = reference::Evaluations;
        std::vector<std::string> fastLines, refLines;
        ::HintScores(fastLines);
        reference::HintScores(refLines);
        ASSERT_EQ(fastLines, refLines) << "HintScores\n" << where;
        ASSERT_EQ(HorizonEvaluations() - fastBefore, reference::Evaluations - refBefore) << "HintScores\n" << where;
        ASSERT_EQ(RandomState(), state) << "HintScores drew a number\n" << where;
        ASSERT_EQ(g.FastSnap(), s) << "HintScores changed the board\n" << where;
        totals.evaluations += reference::Evaluations - refBefore;
    }

    // The computer's turn, both generators in the same random state.
    {
        std::uint64_t state = rng() | (std::uint64_t{rng()} << 32);
        SetRandomState(state);
        reference::SetRandomState(state);
        std::uint64_t fastBefore = HorizonEvaluations(), refBefore = reference::Evaluations;
        std::vector<std::string> fastLines, refLines;
        int fast = ::ComputerTurn(fastLines);
        int ref = reference::ComputerTurn(refLines);
        ASSERT_EQ(fastLines, refLines) << "ComputerTurn\n" << where;
        ASSERT_EQ(fast, ref) << "ComputerTurn\n" << where;
        ASSERT_EQ(RandomState(), reference::RandomState()) << "ComputerTurn\n" << where;
        ASSERT_EQ(HorizonEvaluations() - fastBefore, reference::Evaluations - refBefore) << "ComputerTurn\n" << where;
        ASSERT_EQ(g.FastSnap(), g.RefSnap()) << "ComputerTurn played differently\n" << where;
        totals.evaluations += reference::Evaluations - refBefore;
    }
}

// Plays a short game from a random position: check, let the computer move,
// make a random human move, and again.
void PlayGame(int rows, int cols, std::mt19937& rng, Totals& totals) {
    int cells = rows * cols;
    int placements;
    switch (rng() % 3) {
        case 0:
            placements = static_cast<int>(rng() % (cells / 2 + 1));  // anywhere
            break;
        case 1:
            placements = std::max(0, cells / 2 - static_cast<int>(rng() % 10));  // nearly full
            break;
        default:
            placements = static_cast<int>(rng() % 4);  // nearly empty
    }
    TwinGame g(rows, cols, 0);
    ASSERT_TRUE(g.Play(RandomMoves(rng, rows, cols, placements)));
    for (int turn = 0; turn < kTurnsPerGame; turn++) {
        CheckPosition(g, rng, totals);
        if (testing::Test::HasFatalFailure()) return;
        std::vector<int> humanList = RefList(H);
        if (humanList.empty()) return;
        ASSERT_TRUE(g.Play(humanList[rng() % humanList.size()], H));
    }
}

TEST(Agreement, BoardsUpToTwelveByTwelve) {
    std::mt19937 rng(20240601);
    Totals totals;
    for (int game = 0; game < kSmallGames; game++) {
        int rows = 1 + static_cast<int>(rng() % 12), cols = 1 + static_cast<int>(rng() % 12);
        PlayGame(rows, cols, rng, totals);
        if (HasFatalFailure()) return;
    }
    RecordProperty("positions", totals.positions);
    std::cout << "  " << totals.positions << " positions, " << totals.rootCalls << " root calls, "
              << totals.negativeLevels << " negative levels, " << totals.deepOnLargeBoards << " deep on large boards, "
              << totals.evaluations << " positions evaluated\n";
    EXPECT_GE(totals.positions, kSmallGames * 2);
    EXPECT_GE(totals.negativeLevels, totals.positions / 50);
}

TEST(Agreement, WideAndTallBoards) {
    std::mt19937 rng(7031);
    Totals totals;
    const std::pair<int, int> shapes[] = {{2, 70}, {3, 130}, {1, 200}, {130, 2}, {70, 3}, {2, 65}, {65, 1}, {5, 129}};
    for (auto [rows, cols] : shapes) {
        SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols));
        for (int game = 0; game < kWideGamesPerShape; game++) {
            PlayGame(rows, cols, rng, totals);
            if (HasFatalFailure()) return;
        }
    }
    std::cout << "  " << totals.positions << " positions, " << totals.rootCalls << " root calls, "
              << totals.deepOnLargeBoards << " deep on large boards, " << totals.evaluations
              << " positions evaluated\n";
}

}  // namespace
