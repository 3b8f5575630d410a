// ComputerTurn, HintScores, the scored lines and the generator, on both engines.
#include <gtest/gtest.h>

#include <climits>

#include "test_support.h"
#include "turn.h"

namespace {

constexpr int C = PLAYER_COMPUTER;
constexpr int H = PLAYER_HUMAN;
constexpr std::uint64_t kMultiplier = 0x0000015A00004E35ULL;
// The generator's step written out independently of both engines. Comparing a state with Step(s)
// proves that exactly one number was drawn, and Step(Step(s)) stands for two.
std::uint64_t Step(std::uint64_t s) { return s * kMultiplier + 1; }

// The first numbers the generator gives after start-up.
constexpr int kFirstDraws[] = {1410184549, 672584604, 1915668986, 576821944};

// Each test runs once per engine and reaches it only through the table e, so the same expectations
// hold for both.
class Turn : public testing::TestWithParam<const Engine*> {
protected:
    const Engine& e = *GetParam();
    // Runs after a failed ASSERT as well, so no board outlives its test. Tests that loop over
    // cases rely on setUp to replace the board in between.
    void TearDown() override { e.tearDown(); }
};

TEST_P(Turn, GeneratorStartsAsSeedingWithOneLeavesIt) {
    // Compares the recorded value, not the current state, which earlier tests may already have
    // moved.
    EXPECT_EQ(GetParam() == &kFastEngine ? g_fastStateAtStart : g_referenceStateAtStart, kStartState);
    e.setRandomState(kStartState);
    for (int expected : kFirstDraws) EXPECT_EQ(e.random31(), expected);
}

// The starting states include zero and all ones, where the multiplication and the addition meet
// their extremes.
TEST_P(Turn, RandomIndexDrawsOnceUnlessCountIsZero) {
    for (std::uint64_t s : {kStartState, std::uint64_t{0}, ~std::uint64_t{0}, std::uint64_t{0x123456789ABCDEF0}}) {
        e.setRandomState(s);
        EXPECT_EQ(e.randomIndex(0), 0);
        EXPECT_EQ(e.randomState(), s) << "RandomIndex(0) drew a number";
        EXPECT_EQ(e.randomIndex(1), 0);
        EXPECT_EQ(e.randomState(), Step(s));
        // The call with count 1 has already used the first number, so the expected index comes
        // from the second step.
        int r = static_cast<int>((Step(Step(s)) >> 32) & 0x7FFFFFFF);
        EXPECT_EQ(e.randomIndex(7), r % 7);
        EXPECT_EQ(e.randomState(), Step(Step(s)));
    }
    e.setRandomState(kStartState);
    // The first draw after start-up is 1410184549, and its remainder by 8 is 5.
    EXPECT_EQ(e.randomIndex(8), 5);
    e.setRandomState(kStartState);
    // A draw below INT_MAX is its own remainder, so the raw number comes back.
    EXPECT_EQ(e.randomIndex(INT_MAX), kFirstDraws[0]);
}

// A plain TEST calling both functions by name, because the Engine table has no entry for
// ScoredLine.
TEST(ScoredLine, CellThenSpaceColonThenValue) {
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{16, 0}, "16 :0"},         {{0, -2}, "0 :-2"},           {{5, 1000}, "5 :1000"},
        {{12, -1000}, "12 :-1000"}, {{398, -9899}, "398 :-9899"}, {{39999, 7}, "39999 :7"},
    };
    for (auto& [in, text] : cases) {
        EXPECT_EQ(ScoredLine(in.first, in.second), text);
        EXPECT_EQ(reference::ScoredLine(in.first, in.second), text);
    }
}

struct TurnCase {
    const char* what;
    int rows, cols;
    const char* moves;
    int level;
    std::vector<std::string> lines;
    int played;  // from the start-up state; -1: no move
};

// In the 3x2 case at level 1, the move at 2 fills the middle row and leaves the human no reply,
// hence 1000. After the move at 0 the human can take 2 and 4, leaving only 3 and 5 free: no pair
// across, one down, so -1. The cell played follows from the first draw: four ties in the solved
// 2x3 give 1410184549 % 4 = 1, the second candidate.
const std::vector<TurnCase>& TurnCases() {
    static const std::vector<TurnCase> cases = {
        {"empty 5x5, level 3: the eight zeros tie, index 5 of 8",
         5,
         5,
         "",
         3,
         {"0 :-2",  "1 :-2",  "2 :-2", "3 :-2", "5 :0",  "6 :0",  "7 :0",   "8 :0",   "10 :-2", "11 :-2",
          "12 :-2", "13 :-2", "15 :0", "16 :0", "17 :0", "18 :0", "20 :-2", "21 :-2", "22 :-2", "23 :-2"},
         16},
        {"2x2, level 1", 2, 2, "", 1, {"0 :1000", "2 :1000"}, 2},
        {"2x2, level 2", 2, 2, "", 2, {"0 :1000", "2 :1000"}, 2},
        {"2x2, level -1", 2, 2, "", -1, {"0 :1000", "2 :1000"}, 2},
        {"2x2, level INT_MIN", 2, 2, "", INT_MIN, {"0 :1000", "2 :1000"}, 2},
        {"2x2, level INT_MAX", 2, 2, "", INT_MAX, {"0 :1000", "2 :1000"}, 2},
        {"2x2, level 0", 2, 2, "", 0, {"0 :1", "2 :1"}, 2},
        {"3x2, level 1: one best, still one draw", 3, 2, "", 1, {"0 :-1", "2 :1000", "4 :-1"}, 2},
        {"2x3 solved: four wins tie", 2, 3, "", INT_MIN, {"0 :1000", "1 :1000", "3 :1000", "4 :1000"}, 1},
        {"1x1: no move", 1, 1, "", 3, {}, -1},
        {"5x1: no move", 5, 1, "", 3, {}, -1},
        {"0x0: no move", 0, 0, "", 3, {}, -1},
        {"full 2x2: no move", 2, 2, "h0 h2", 3, {}, -1},
        {"only the human can move", 3, 3, "h0 h4 h7", 2, {}, -1},
    };
    return cases;
}

TEST_P(Turn, ComputerTurnLinesChoiceAndDraw) {
    for (const TurnCase& c : TurnCases()) {
        SCOPED_TRACE(c.what);
        e.setUp(c.rows, c.cols, c.level);
        ASSERT_TRUE(e.PlayMoves(c.moves));
        // Taken before the turn and then edited by hand, so the final comparison also catches
        // stray changes: a trial move left behind, a reordered log or an altered cell.
        Snapshot expected = e.snapshot();
        e.setRandomState(kStartState);
        std::vector<std::string> lines;
        EXPECT_EQ(e.computerTurn(lines), c.played);
        EXPECT_EQ(lines, c.lines);
        if (c.played >= 0) {
            expected.cells[c.played] = expected.cells[c.played + 1] = C;
            expected.computerMoves.emplace_back(c.played, c.played + 1);
            EXPECT_EQ(e.randomState(), Step(kStartState)) << "exactly one draw";
        } else {
            EXPECT_EQ(e.randomState(), kStartState) << "no draw without a move";
        }
        EXPECT_EQ(e.snapshot(), expected);
    }
}

// Lines are appended, so a caller that wants only this turn's lines has to pass an empty vector.
TEST_P(Turn, ComputerTurnAppendsToTheLinesGiven) {
    e.setUp(2, 2, 1);
    std::vector<std::string> lines = {"kept"};
    e.computerTurn(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", "0 :1000", "2 :1000"}));
}

// No generator state is set because a single best move makes the draw irrelevant. The domino at 2
// cuts both columns into single cells.
TEST_P(Turn, AfterThreeByTwoAtLevelOneTheHumanIsStuck) {
    e.setUp(3, 2, 1);
    std::vector<std::string> lines;
    ASSERT_EQ(e.computerTurn(lines), 2);
    EXPECT_TRUE(e.List(H).empty());
}

TEST_P(Turn, ComputerTurnCountsTheSameEvaluationsAsItsRootCalls) {
    e.setUp(5, 5, 3);
    std::uint64_t before = e.evaluations();
    std::vector<std::string> lines;
    e.setRandomState(kStartState);
    e.computerTurn(lines);
    // An exact count fixes more than the values: a search that cut off at other points or tried
    // replies in another order could return the same values and still miss it.
    EXPECT_EQ(e.evaluations() - before, 7711u);
}

// The draw decides among the tied candidates only, in row-major order: with
// every value -1000 all candidates tie. On 4 x 3 with human dominoes at 3 and
// 5 the computer has the moves 0, 1, 9, 10, and after each of them the human
// has a reply that leaves the computer without a move.
TEST_P(Turn, EveryCandidateAtMinusThousandTies) {
    // After the move at 0, for instance, the human takes 7 and 10. The free cells 2, 4, 9 and 11
    // then hold no pair side by side, so the computer is stuck and the value is -1000.
    const std::vector<int> candidates = {0, 1, 9, 10};
    for (int k = 0; k < 4; k++) {
        e.setUp(4, 3, 2);
        ASSERT_TRUE(e.PlayMoves("v3 v5"));
        ASSERT_EQ(e.List(C), candidates);
        e.setRandomState(kStartState);
        // Discarding k draws gives each round another number. The first four leave remainders 1,
        // 0, 2 and 0 by 4, so the cells played are 1, 0, 9 and 0.
        for (int d = 0; d < k; d++) e.random31();
        std::uint64_t s = e.randomState();
        int r = static_cast<int>((Step(s) >> 32) & 0x7FFFFFFF);
        std::vector<std::string> lines;
        int played = e.computerTurn(lines);
        EXPECT_EQ(lines, (std::vector<std::string>{"0 :-1000", "1 :-1000", "9 :-1000", "10 :-1000"}));
        EXPECT_EQ(played, candidates[static_cast<std::size_t>(r % 4)]);
        EXPECT_EQ(e.randomState(), Step(s));
    }
}

// Level 0 on a 200 x 200 board whose odd columns hold human dominoes below
// row 1: every value is far below -1000, so the scan from -1000 finds no
// candidate. The computer then plays one of the best-valued moves, chosen with
// one draw among them in row-major order.
TEST_P(Turn, ValuesAllBelowMinusThousandStillGiveAMove) {
    // Each move is written with a leading space, which ParseMoves skips.
    std::string moves;
    for (int r = 2; r < 200; r += 2)
        for (int c = 1; c < 200; c += 2) moves += " v" + std::to_string(r * 200 + c);
    e.setUp(200, 200, 0);
    ASSERT_TRUE(e.PlayMoves(moves));
    Snapshot start = e.snapshot();
    // Only rows 0 and 1 have room across, 100 dominoes each. Down, the 100 even columns are free
    // over their full height and take 100 each, and the 100 odd ones take one each: 10000 + 100.
    ASSERT_EQ(e.evaluate(), 200 - 10100);

    std::vector<std::string> expectedLines;
    for (int row : {0, 1})
        for (int k = 0; k < 199; k++) expectedLines.push_back(ScoredLine(row * 200 + k, k % 2 == 0 ? -9899 : -9900));

    for (std::uint64_t s : {kStartState, std::uint64_t{0x0123456789ABCDEF}}) {
        e.setRandomState(s);
        // Each of the two rows has 100 even positions, so indexes 0 to 99 fall in row 0 and the
        // rest in row 1. From the start-up state the index is 149, which gives cell 200 + 2 * 49 =
        // 298.
        int index = static_cast<int>((Step(s) >> 32) & 0x7FFFFFFF) % 200;  // 200 ties
        int cell = index < 100 ? 2 * index : 200 + 2 * (index - 100);
        std::vector<std::string> lines;
        EXPECT_EQ(e.computerTurn(lines), cell);
        EXPECT_EQ(lines, expectedLines);
        EXPECT_EQ(e.randomState(), Step(s));
        // Taking the move back restores the start position for the next generator state without
        // replaying 9900 moves.
        ASSERT_TRUE(e.remove(cell, cell + 1, C));
        EXPECT_EQ(e.snapshot(), start);
    }
}

struct HintCase {
    const char* what;
    int rows, cols;
    const char* moves;
    int level;
    std::vector<std::string> lines;
};

// In the 2x3 case at level 1, the human's move at 1 takes the middle column and leaves the
// computer stuck: -1000, shown as 1000. At level 0 the same move is scored at once, with two pairs
// down and none across: -2, shown as 2.
const std::vector<HintCase>& HintCases() {
    static const std::vector<HintCase> cases = {
        {"empty 5x5, level 3", 5, 5, "", 3, {"0 :-2",  "1 :0",   "2 :-2", "3 :0",   "4 :-2", "5 :-2",  "6 :0",
                                             "7 :-2",  "8 :0",   "9 :-2", "10 :-2", "11 :0", "12 :-2", "13 :0",
                                             "14 :-2", "15 :-2", "16 :0", "17 :-2", "18 :0", "19 :-2"}},
        {"2x3, level 1", 2, 3, "", 1, {"0 :-1", "1 :1000", "2 :-1"}},
        {"2x3, level 2", 2, 3, "", 2, {"0 :-1000", "1 :1000", "2 :-1000"}},
        {"2x3, level 0", 2, 3, "", 0, {"0 :0", "1 :2", "2 :0"}},
        {"2x3, level INT_MIN", 2, 3, "", INT_MIN, {"0 :-1000", "1 :1000", "2 :-1000"}},
        {"2x2, level 1", 2, 2, "", 1, {"0 :1000", "1 :1000"}},
        {"1x5: the human has no move", 1, 5, "", 3, {}},
        {"full board", 2, 2, "v0 v1", 3, {}},
    };
    return cases;
}

TEST_P(Turn, HintScoresNegatedLinesAndNothingElse) {
    for (const HintCase& c : HintCases()) {
        SCOPED_TRACE(c.what);
        e.setUp(c.rows, c.cols, c.level);
        ASSERT_TRUE(e.PlayMoves(c.moves));
        // Unlike a turn, a hint must leave the position exactly as it found it, logs included.
        Snapshot before = e.snapshot();
        e.setRandomState(kStartState);
        std::vector<std::string> lines;
        e.hintScores(lines);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(e.randomState(), kStartState) << "the hint drew a number";
        EXPECT_EQ(e.snapshot(), before);
    }
}

TEST_P(Turn, HintOnEmptyFiveByFiveCountsItsEvaluations) {
    e.setUp(5, 5, 3);
    std::uint64_t before = e.evaluations();
    std::vector<std::string> lines;
    e.hintScores(lines);
    // Pins the count for the human's root moves, which differs from the 7711 of the computer's
    // turn on the same board.
    EXPECT_EQ(e.evaluations() - before, 7532u);
}

// EngineName turns the parameter into a suffix, so a failing test is reported with Fast or
// Reference in its name instead of an index.
INSTANTIATE_TEST_SUITE_P(Engines, Turn, testing::Values(&kFastEngine, &kReferenceEngine), EngineName());

}  // namespace
