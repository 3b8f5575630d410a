// ComputerMoveValue and HumanMoveValue, on both engines: the worked 2 x 3
// example, windows and bounds, the empty 5 x 5, solving with negative or huge
// depths, and agreement with a plain minimax written here from scratch.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "test_support.h"

namespace {

constexpr int C = PLAYER_COMPUTER;
constexpr int H = PLAYER_HUMAN;

class LookAhead : public testing::TestWithParam<const Engine*> {
protected:
    const Engine& e = *GetParam();
    void TearDown() override { e.tearDown(); }

    // One root call; checks that the board is untouched and reports the
    // number of positions valued at the horizon.
    int Value(int player, int cell, int alpha, int beta, int depth, std::uint64_t* evaluated = nullptr) {
        Snapshot before = e.snapshot();
        std::uint64_t start = e.evaluations();
        int v =
            player == C ? e.computerMoveValue(cell, alpha, beta, depth) : e.humanMoveValue(cell, alpha, beta, depth);
        if (evaluated) *evaluated = e.evaluations() - start;
        EXPECT_EQ(e.snapshot(), before) << "board changed by the call";
        return v;
    }
};

// The empty 2 x 3 board. Cells 0 1 2 / 3 4 5. Computer moves 0, 1, 3, 4; human
// moves 0, 1, 2. Full window.
struct DepthRow {
    int depth;
    int computer[4];
    int human[3];
    int computerEvaluated[4];
    int humanEvaluated[3];
};

const DepthRow kTwoByThree[] = {
    {0, {0, 0, 0, 0}, {0, -2, 0}, {1, 1, 1, 1}, {1, 1, 1}},
    {1, {1, 1, 1, 1}, {1, -1000, 1}, {1, 1, 1, 1}, {2, 0, 2}},
    {2, {0, 0, 0, 0}, {1000, -1000, 1000}, {1, 1, 1, 1}, {0, 0, 0}},
    {3, {1000, 1000, 1000, 1000}, {1000, -1000, 1000}, {0, 0, 0, 0}, {0, 0, 0}},
    // Any negative depth solves the game without valuing a single position;
    // so does a depth too large ever to reach the horizon.
    {-1, {1000, 1000, 1000, 1000}, {1000, -1000, 1000}, {0, 0, 0, 0}, {0, 0, 0}},
    {-2, {1000, 1000, 1000, 1000}, {1000, -1000, 1000}, {0, 0, 0, 0}, {0, 0, 0}},
    {INT_MIN, {1000, 1000, 1000, 1000}, {1000, -1000, 1000}, {0, 0, 0, 0}, {0, 0, 0}},
    {INT_MIN + 1, {1000, 1000, 1000, 1000}, {1000, -1000, 1000}, {0, 0, 0, 0}, {0, 0, 0}},
    {INT_MAX, {1000, 1000, 1000, 1000}, {1000, -1000, 1000}, {0, 0, 0, 0}, {0, 0, 0}},
};

TEST_P(LookAhead, WorkedExampleOnTheEmptyTwoByThree) {
    const int computerCells[] = {0, 1, 3, 4};
    const int humanCells[] = {0, 1, 2};
    for (const DepthRow& row : kTwoByThree) {
        SCOPED_TRACE("depth " + std::to_string(row.depth));
        e.setUp(2, 3, 0);
        for (int i = 0; i < 4; i++) {
            std::uint64_t n = 0;
            EXPECT_EQ(Value(C, computerCells[i], -1000, 1000, row.depth, &n), row.computer[i])
                << "computer " << computerCells[i];
            EXPECT_EQ(n, static_cast<std::uint64_t>(row.computerEvaluated[i])) << "computer " << computerCells[i];
        }
        for (int i = 0; i < 3; i++) {
            std::uint64_t n = 0;
            EXPECT_EQ(Value(H, humanCells[i], -1000, 1000, row.depth, &n), row.human[i]) << "human " << humanCells[i];
            EXPECT_EQ(n, static_cast<std::uint64_t>(row.humanEvaluated[i])) << "human " << humanCells[i];
        }
    }
}

struct WindowCase {
    const char* what;
    int rows, cols;
    const char* moves;
    int player, cell, alpha, beta, depth;
    int expected;
    int evaluated;
};

const WindowCase kWindowCases[] = {
    {"horizon value below the window comes back unclamped", 2, 3, "", C, 0, 5, 10, 0, 0, 1},
    {"horizon value above the window comes back unclamped", 2, 3, "", H, 1, -1000, -5, 0, -2, 1},
    {"cut-off returns the fixed alpha, not the reply's value", 2, 3, "", C, 0, 5, 10, 1, 5, 1},
    {"no human reply returns beta", 2, 2, "", C, 0, -5, 7, 1, 7, 0},
    {"same call at the horizon", 2, 2, "", C, 0, -5, 7, 0, 1, 1},
    {"no computer reply returns alpha", 2, 3, "", H, 1, -5, 7, 1, -5, 0},
    // After (0,3) both computer replies are valued 1; the first already
    // meets beta = 1, so the second is never tried.
    {"a reply equal to beta cuts off", 2, 3, "", H, 0, -10, 1, 1, 1, 1},
    {"without a cut-off both replies are valued", 2, 3, "", H, 0, -10, 2, 1, 1, 2},
    // 2 x 4: after (0,1) both human replies, 2 and 3, are valued 0.
    {"a reply equal to alpha cuts off", 2, 4, "", C, 0, 0, 10, 1, 0, 1},
    {"without a cut-off both human replies are valued", 2, 4, "", C, 0, -1, 10, 1, 0, 2},
    {"the widest window, human cannot reply", 2, 2, "", C, 0, INT_MIN, INT_MAX, 1, INT_MAX, 0},
    {"the widest window, computer cannot reply", 2, 3, "", H, 1, INT_MIN, INT_MAX, 1, INT_MIN, 0},
    {"the widest window at the horizon", 2, 3, "", H, 1, INT_MIN, INT_MAX, 0, -2, 1},
    {"the widest window solved", 2, 3, "", C, 0, INT_MIN, INT_MAX, -1, INT_MAX, 0},
};

TEST_P(LookAhead, WindowsBoundsAndCutOffs) {
    for (const WindowCase& c : kWindowCases) {
        SCOPED_TRACE(c.what);
        e.setUp(c.rows, c.cols, 0);
        ASSERT_TRUE(e.PlayMoves(c.moves));
        std::uint64_t n = 0;
        EXPECT_EQ(Value(c.player, c.cell, c.alpha, c.beta, c.depth, &n), c.expected);
        EXPECT_EQ(n, static_cast<std::uint64_t>(c.evaluated));
    }
}

TEST_P(LookAhead, EmptyFiveByFiveAtDepthThree) {
    e.setUp(5, 5, 3);
    std::uint64_t computerTotal = 0, humanTotal = 0;
    for (int cell : e.List(C)) {
        int col = cell % 5;
        int row = cell / 5;
        std::uint64_t n = 0;
        EXPECT_EQ(Value(C, cell, -1000, 1000, 3, &n), (row % 2 == 1 && col <= 3) ? 0 : -2) << "computer " << cell;
        computerTotal += n;
    }
    for (int cell : e.List(H)) {
        std::uint64_t n = 0;
        EXPECT_EQ(Value(H, cell, -1000, 1000, 3, &n), cell % 5 == 1 || cell % 5 == 3 ? 0 : 2) << "human " << cell;
        humanTotal += n;
    }
    EXPECT_EQ(computerTotal, 7711u);
    EXPECT_EQ(humanTotal, 7532u);
}

// ------------------------------------------------------- plain minimax check

int Deeper(int d) { return d < 0 ? d : d - 1; }

// Value of the position `cells` after a trial move of the call with depth d,
// `toMove` to reply: the tree as the search describes it, without pruning.
int Minimax(Snapshot& s, int toMove, int d) {
    if (d == 0) return PackingScore(s);
    int best = toMove == H ? INT_MAX : INT_MIN;
    bool any = false;
    for (int i = 0; i < s.rows * s.cols; i++) {
        int other = toMove == C ? i + 1 : i + s.cols;
        bool fits = toMove == C ? (i % s.cols + 1 < s.cols) : (i / s.cols + 1 < s.rows);
        if (!fits || s.cells[i] || s.cells[other]) continue;
        any = true;
        s.cells[i] = s.cells[other] = toMove;
        int v = Minimax(s, toMove == C ? H : C, Deeper(d));
        s.cells[i] = s.cells[other] = 0;
        best = toMove == H ? std::min(best, v) : std::max(best, v);
    }
    if (!any) return toMove == H ? 1000 : -1000;
    return best;
}

int RootMinimax(Snapshot s, int player, int cell, int d) {
    int other = player == C ? cell + 1 : cell + s.cols;
    s.cells[cell] = s.cells[other] = player;
    int v = Minimax(s, player == C ? H : C, d);
    return d == 0 ? v : std::clamp(v, -1000, 1000);
}

TEST_P(LookAhead, RootValuesEqualPlainMinimaxAtEveryDepth) {
    std::mt19937 rng(77);
    int checked = 0;
    for (int round = 0; round < 60; round++) {
        int rows = 1 + static_cast<int>(rng() % 5), cols = 1 + static_cast<int>(rng() % 5);
        int cells = rows * cols;
        // Few enough empty cells that a full solve stays cheap.
        int fill = std::max(0, (cells - 12) / 2) + static_cast<int>(rng() % 3);
        e.setUp(rows, cols, 0);
        ASSERT_TRUE(e.PlayMoves(RandomMoves(rng, rows, cols, fill)));
        Snapshot s = e.snapshot();
        SCOPED_TRACE(Picture(s));
        for (int depth : {0, 1, 2, 3, 4, 5, -1, INT_MIN}) {
            for (int player : {C, H}) {
                for (int cell : e.List(player)) {
                    ASSERT_EQ(Value(player, cell, -1000, 1000, depth), RootMinimax(s, player, cell, depth))
                        << "player " << player << " cell " << cell << " depth " << depth;
                    checked++;
                }
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

// A depth so large that the horizon is never reached plays the game out, as a
// negative depth does.
TEST_P(LookAhead, HugeAndNegativeDepthsSolveTheSameWay) {
    e.setUp(3, 4, 0);
    for (int player : {C, H}) {
        for (int cell : e.List(player)) {
            std::uint64_t n = 1;
            int solved = Value(player, cell, -1000, 1000, -1, &n);
            EXPECT_EQ(n, 0u);
            EXPECT_TRUE(solved == 1000 || solved == -1000) << solved;
            for (int depth : {INT_MIN, -50, 1000, INT_MAX}) {
                EXPECT_EQ(Value(player, cell, -1000, 1000, depth, &n), solved) << "depth " << depth;
                EXPECT_EQ(n, 0u) << "depth " << depth;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LookAhead, testing::Values(&kFastEngine, &kReferenceEngine), EngineName());

}  // namespace
