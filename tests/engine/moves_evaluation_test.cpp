// ListMoves and Evaluate, on both engines.
#include <gtest/gtest.h>

#include <initializer_list>

#include "test_support.h"

namespace {

// Runs the move lister and the position score of two engines against the same expectations. A
// table gives exact lists and scores for chosen boards, including empty sizes and lines longer
// than 64 cells. Random boards are then checked against independent answers: trial placements for
// the lists and a score computed from a snapshot. Each check also confirms that the engine's board
// is unchanged afterwards.
constexpr int C = PLAYER_COMPUTER;
constexpr int H = PLAYER_HUMAN;

// Cells a..b inclusive for each range given.
std::vector<int> Cells(std::initializer_list<std::pair<int, int>> ranges) {
    std::vector<int> out;
    for (auto [a, b] : ranges)
        for (int i = a; i <= b; i++) out.push_back(i);
    return out;
}

// In moves, h and a number is a computer domino with that left cell, v and a number a human domino
// with that top cell. The score sums half of each free run's length, rounded down, over the rows
// and subtracts the same sum over the columns. After h0 on 5 x 5 the rows give 1 + 4 * 2 = 9 and
// the columns 5 * 2 = 10, so the score is -1.
struct ListCase {
    const char* what;
    int rows, cols;
    const char* moves;
    std::vector<int> computer, human;
    int score;
};

const std::vector<ListCase>& ListCases() {
    // Built on the first call and kept, so the returned reference stays valid for later calls.
    static const std::vector<ListCase> cases = {
        {"empty 5x5", 5, 5, "", Cells({{0, 3}, {5, 8}, {10, 13}, {15, 18}, {20, 23}}), Cells({{0, 19}}), 0},
        {"5x5 after the computer's (0,1)", 5, 5, "h0", Cells({{2, 3}, {5, 8}, {10, 13}, {15, 18}, {20, 23}}),
         Cells({{2, 19}}), -1},
        {"5x5 after the human's (0,5)", 5, 5, "v0", Cells({{1, 3}, {6, 8}, {10, 13}, {15, 18}, {20, 23}}),
         Cells({{1, 4}, {6, 19}}), 1},
        {"5x5 with (0,1) and (2,7)", 5, 5, "h0 v2", Cells({{3, 3}, {5, 5}, {8, 8}, {10, 13}, {15, 18}, {20, 23}}),
         Cells({{3, 6}, {8, 19}}), 0},
        {"1x5", 1, 5, "", Cells({{0, 3}}), {}, 2},
        {"5x1", 5, 1, "", {}, Cells({{0, 3}}), -2},
        {"4x5", 4, 5, "", Cells({{0, 3}, {5, 8}, {10, 13}, {15, 18}}), Cells({{0, 14}}), -2},
        {"5x4", 5, 4, "", Cells({{0, 2}, {4, 6}, {8, 10}, {12, 14}, {16, 18}}), Cells({{0, 15}}), 2},
        {"2x3", 2, 3, "", Cells({{0, 1}, {3, 4}}), Cells({{0, 2}}), -1},
        {"3x2", 3, 2, "", Cells({{0, 0}, {2, 2}, {4, 4}}), Cells({{0, 3}}), 1},
        {"1x1", 1, 1, "", {}, {}, 0},
        {"0x5", 0, 5, "", {}, {}, 0},
        {"5x0", 5, 0, "", {}, {}, 0},
        {"0x0", 0, 0, "", {}, {}, 0},
        {"full 2x2", 2, 2, "h0 h2", {}, {}, 0},
        {"3x4 whose empty cells touch no other", 3, 4, "h1 h4 h6 h9", {}, {}, 0},
        {"odd runs in one row", 1, 7, "h2", Cells({{0, 0}, {4, 5}}), {}, 2},
        {"odd runs in one column", 7, 1, "v2", {}, Cells({{0, 0}, {4, 5}}), -2},
        {"runs across the 64th column", 1, 200, "h63", Cells({{0, 61}, {65, 198}}), {}, 31 + 67},
        {"two rows of 130", 2, 130, "h63 v129", Cells({{0, 61}, {65, 127}, {130, 257}}), Cells({{0, 62}, {65, 128}}),
         127 - 127},
        {"column of 130 split", 130, 1, "v63", {}, Cells({{0, 61}, {65, 128}}), -(31 + 32)},
    };
    return cases;
}

class MovesAndEvaluation : public testing::TestWithParam<const Engine*> {
protected:
    const Engine& e = *GetParam();
    void TearDown() override { e.tearDown(); }
};

TEST_P(MovesAndEvaluation, ListsAndScoresTheTablePositions) {
    // Negative, so it cannot be mistaken for a listed cell.
    constexpr int kSentinel = -7;
    for (const ListCase& c : ListCases()) {
        SCOPED_TRACE(c.what);
        e.setUp(c.rows, c.cols, 0);
        ASSERT_TRUE(e.PlayMoves(c.moves));
        Snapshot before = e.snapshot();
        for (int player : {C, H}) {
            // One entry more than the board has cells, all sentinels: nothing
            // past the returned count may be written.
            std::vector<int> out(static_cast<std::size_t>(c.rows * c.cols) + 1, kSentinel);
            int n = e.listMoves(out.data(), player);
            const std::vector<int>& expected = player == C ? c.computer : c.human;
            // Must stop the test on a wrong count, because the next line uses n to form an
            // iterator into out.
            ASSERT_EQ(n, static_cast<int>(expected.size())) << "player " << player;
            EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + n), expected) << "player " << player;
            for (std::size_t i = static_cast<std::size_t>(n); i < out.size(); i++)
                ASSERT_EQ(out[i], kSentinel) << "entry " << i << " written, player " << player;
        }
        EXPECT_EQ(e.evaluate(), c.score);
        EXPECT_EQ(e.snapshot(), before);
    }
}

// On random positions: the list holds exactly the pairs Place accepts, and the
// score is the run count of the cells.
TEST_P(MovesAndEvaluation, ListMatchesPlaceAndScoreMatchesRunsOnRandomPositions) {
    // Each engine's run creates its own generator with this seed, so both see the same positions.
    std::mt19937 rng(2024);
    for (int round = 0; round < 300; round++) {
        int rows = 1 + static_cast<int>(rng() % 9), cols = 1 + static_cast<int>(rng() % 9);
        // Every 50th round makes one side 65 to 134 cells long: the columns in rounds 0, 100 and
        // 200, the rows in 50, 150 and 250.
        if (round % 50 == 0) (round % 100 ? rows : cols) = 65 + static_cast<int>(rng() % 70);
        std::string moves = RandomMoves(rng, rows, cols, static_cast<int>(rng() % (rows * cols / 2 + 1)));
        e.setUp(rows, cols, 0);
        ASSERT_TRUE(e.PlayMoves(moves));
        Snapshot s = e.snapshot();
        SCOPED_TRACE(Picture(s));
        for (int player : {C, H}) {
            std::vector<int> probed;
            // Also tries pairs that cross a row's end or leave the board, which place must refuse.
            // An accepted domino is removed at once, so every probe meets the same position. Cells
            // are probed in ascending order, so the engine's list must be ascending too.
            for (int i = 0; i < rows * cols; i++) {
                int other = player == C ? i + 1 : i + cols;
                if (e.place(i, other, player)) {
                    probed.push_back(i);
                    ASSERT_TRUE(e.remove(i, other, player));
                }
            }
            // Without this check, a remove that failed to restore the position would distort the
            // list and score comparisons below.
            ASSERT_EQ(e.snapshot(), s);
            EXPECT_EQ(e.List(player), probed) << "player " << player;
        }
        // PackingScore works on the snapshot taken before the probes, not on the engine's own
        // state.
        EXPECT_EQ(e.evaluate(), PackingScore(s));
        EXPECT_EQ(e.snapshot(), s);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MovesAndEvaluation, testing::Values(&kFastEngine, &kReferenceEngine), EngineName());

}  // namespace
