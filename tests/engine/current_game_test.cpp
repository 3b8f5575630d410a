// The current game is set in one place, UseGame, and the engine's functions
// that are given a board work on that board alone, whatever the current game.
#include <gtest/gtest.h>

#include <memory>

#include "endgame.h"
#include "game_state.h"
#include "move_list.h"
#include "random.h"
#include "root_values.h"
#include "test_support.h"
#include "turn.h"

namespace {

using tileblock::Side;

TEST(UseGame, TakesTheCountsFromTheBoardAndNullptrClearsThem) {
    struct Case {
        int rows, cols, level;
    };
    const Case cases[] = {{1, 1, 0}, {2, 3, -1}, {7, 4, 3}, {200, 1, 9}};
    for (const Case& c : cases) {
        auto board = std::make_unique<BAN>(c.rows, c.cols);
        UseGame(board.get(), c.level);
        EXPECT_EQ(Board, board.get());
        EXPECT_EQ(RowCount, c.rows);
        EXPECT_EQ(ColCount, c.cols);
        EXPECT_EQ(Level, c.level);
        UseGame(nullptr, 0);
        EXPECT_EQ(Board, nullptr);
        EXPECT_EQ(RowCount, 0);
        EXPECT_EQ(ColCount, 0);
        EXPECT_EQ(Level, 0);
    }
    std::vector<int> out(1);
    EXPECT_EQ(ListMoves(out.data(), PLAYER_COMPUTER), 0) << "no current game, no moves";
}

// The current game is a 3 x 3 board with moves on it at level 0; the board
// under test is another one. Neither may change the other.
class GivenBoard : public testing::Test {
protected:
    void SetUp() override {
        kFastEngine.setUp(3, 3, 0);
        ASSERT_TRUE(kFastEngine.PlayMoves("h0 v5"));
        current = kFastEngine.snapshot();
    }
    void TearDown() override {
        EXPECT_EQ(kFastEngine.snapshot(), current) << "the current game was touched";
        EXPECT_EQ(Level, 0);
        kFastEngine.tearDown();
    }
    Snapshot current;
};

TEST_F(GivenBoard, ListsAndCountsTheMovesOfThatBoard) {
    const BAN board(2, 3);
    std::vector<int> out(static_cast<std::size_t>(board.CellCount()));
    ASSERT_EQ(ListMoves(board, out.data(), Side::Computer), 4);
    EXPECT_EQ(out, (std::vector<int>{0, 1, 3, 4, 0, 0}));
    ASSERT_EQ(ListMoves(board, out.data(), Side::Human), 3);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(CountMoves(board, Side::Computer), 4);
    EXPECT_EQ(CountMoves(board, Side::Human), 3);
    EXPECT_EQ(CountMoves(BAN(1, 5), Side::Human), 0);
}

// The empty 5 x 5 board at depth 3: the computer's moves of the middle rows
// 1 and 3 are worth 0, the others -2; the human's moves of columns 1 and 3 are
// worth 0 to the computer, the others 2.
TEST_F(GivenBoard, ValuesTheRootCandidatesOfThatBoard) {
    const BAN board(5, 5);
    const Snapshot before = Snap(board);
    const RootValuation computer = ValueComputerMoves(board, 3);
    ASSERT_EQ(computer.candidates.size(), 20U);
    for (std::size_t i = 0; i < computer.candidates.size(); ++i) {
        const int row = computer.candidates[i] / 5;
        EXPECT_EQ(computer.values[i], row % 2 == 1 ? 0 : -2) << "cell " << computer.candidates[i];
    }
    const RootValuation human = ValueHumanMoves(board, 3);
    ASSERT_EQ(human.candidates.size(), 20U);
    for (std::size_t i = 0; i < human.candidates.size(); ++i) {
        const int col = human.candidates[i] % 5;
        EXPECT_EQ(human.values[i], col % 2 == 1 ? 0 : 2) << "cell " << human.candidates[i];
    }
    EXPECT_EQ(Snap(board), before);
}

// The empty 2 x 3 board, searched to the end: the human's moves 0 and 2 win
// for the computer, the middle one loses for it.
TEST_F(GivenBoard, SolvesThatBoardToTheEnd) {
    const BAN board(2, 3);
    const std::vector<int> human = {0, 1, 2};
    const std::vector<int> expected = {1000, -1000, 1000};
    EXPECT_TRUE(tileblock::RootSearchesToEnd(board, -1));
    EXPECT_TRUE(tileblock::RootSearchesToEnd(board, 3));
    EXPECT_FALSE(tileblock::RootSearchesToEnd(board, 1));
    EXPECT_EQ(tileblock::SolveCandidates(board, human, Side::Human), expected);
    EXPECT_EQ(tileblock::ValueCandidates(board, human, Side::Human, -1), expected);
    EXPECT_EQ(tileblock::ValueCandidates(board, human, Side::Human, 2), expected);
    EXPECT_EQ(tileblock::SolvedMoveValue(board, 0, Side::Computer, 5, 10), 10);
    EXPECT_EQ(tileblock::SolvedMoveValue(board, 1, Side::Human, 5, 10), 5);
    EXPECT_TRUE(tileblock::ToMoveWins(board, Side::Computer));
    EXPECT_FALSE(tileblock::ToMoveWins(BAN(5, 5), Side::Computer)) << "whoever opens the 5 x 5 loses";
    EXPECT_FALSE(tileblock::ToMoveWins(BAN(0, 4), Side::Human)) << "no cell, no move";
}

// The solver's table takes the size given from its next call on, and answers
// as before.
TEST(EndgameTable, TakesTheSizeGiven) {
    const std::size_t before = tileblock::EndgameTableBytes();
    tileblock::SetEndgameTableBytes(std::size_t{1} << 20);
    EXPECT_EQ(tileblock::EndgameTableBytes(), std::size_t{1} << 20);
    EXPECT_FALSE(tileblock::ToMoveWins(BAN(5, 5), Side::Human));
    EXPECT_TRUE(tileblock::ToMoveWins(BAN(4, 4), Side::Human));
    tileblock::SetEndgameTableBytes(before);
    EXPECT_EQ(tileblock::EndgameTableBytes(), before);
}

// 3 x 2 at depth 1: only cell 2 is best, and the computer plays it there.
TEST_F(GivenBoard, PlaysTheComputersMoveOnThatBoard) {
    const std::uint64_t state = RandomState();
    BAN board(3, 2);
    std::vector<std::string> lines;
    EXPECT_EQ(PlayComputerMove(board, ValueComputerMoves(board, 1), lines), 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"0 :-1", "2 :1000", "4 :-1"}));
    ASSERT_EQ(board.computerCount, 1);
    EXPECT_EQ(board.computerMoves[0].first, 2);
    EXPECT_EQ(RandomState(), state * 0x0000015A00004E35ULL + 1) << "one number drawn";
    SetRandomState(state);
}

}  // namespace
