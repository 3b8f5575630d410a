// Taking back the human's last move: the board and both move logs exactly as
// they were before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ban.h"
#include "move_history.h"
#include "test_support.h"

namespace {

constexpr int C = PLAYER_COMPUTER;
constexpr int H = PLAYER_HUMAN;

struct Move {
    int player;
    int cell;  // left or top cell
};

// A 5 x 5 board with its history, played move by move; a snapshot of the
// board is kept before each move.
class Game {
public:
    Game() : board(5, 5) {}

    void Play(const std::vector<Move>& moves) {
        for (const Move& move : moves) {
            before.push_back(Snap(board));
            const int other = move.cell + (move.player == C ? 1 : board.cols);
            ASSERT_TRUE(board.Place(other, move.cell, move.player)) << move.cell;
            history.Record(move.player, other, move.cell);
        }
    }

    BAN board;
    MoveHistory history;
    std::vector<Snapshot> before;  // before[i]: the board before move i
};

TEST(MoveHistory, TakesBackTheHumansLastMoveWithWhatFollowedIt) {
    const struct {
        const char* what;
        std::vector<Move> moves;
        int backTo;  // the index of the move the board goes back to before
    } cases[] = {
        {"the human's move and the computer's reply", {{H, 1}, {C, 12}, {H, 3}, {C, 20}}, 2},
        {"the human's move that the computer could not answer", {{H, 1}, {C, 12}, {H, 3}}, 2},
        {"after the computer's opening", {{C, 0}, {H, 7}, {C, 17}}, 1},
        {"two computer moves in a row after the human's", {{H, 1}, {C, 12}, {C, 15}}, 0},
        {"the first move of the game", {{H, 0}, {C, 2}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        game.Play(c.moves);
        EXPECT_TRUE(game.history.CanTakeBack());
        EXPECT_TRUE(game.history.TakeBack(game.board));
        EXPECT_EQ(Snap(game.board), game.before[c.backTo]);
        EXPECT_EQ(game.history.Count(), c.backTo);
    }
}

TEST(MoveHistory, RepeatedGoesBackMoveByMoveAndThenDoesNothing) {
    Game game;
    game.Play({{C, 0}, {H, 7}, {C, 17}, {H, 9}, {C, 22}, {H, 3}});
    const Snapshot expected[] = {game.before[5], game.before[3], game.before[1]};
    for (const Snapshot& snapshot : expected) {
        ASSERT_TRUE(game.history.TakeBack(game.board));
        EXPECT_EQ(Snap(game.board), snapshot);
    }
    // Only the computer's opening is left: it stays.
    EXPECT_FALSE(game.history.CanTakeBack());
    EXPECT_FALSE(game.history.TakeBack(game.board));
    EXPECT_EQ(Snap(game.board), game.before[1]);
    EXPECT_EQ(game.history.Count(), 1);
}

TEST(MoveHistory, NothingToTakeBack) {
    Game game;
    EXPECT_FALSE(game.history.TakeBack(game.board));
    EXPECT_EQ(Snap(game.board), Snap(BAN(5, 5)));

    game.Play({{H, 1}, {C, 12}});
    game.history.Clear();  // a new board
    EXPECT_FALSE(game.history.CanTakeBack());
    EXPECT_FALSE(game.history.TakeBack(game.board));
    EXPECT_EQ(game.board.humanCount, 1);
}

// The log entries that stay keep their order and places when the dominoes
// that go are not the last ones placed by the other side.
TEST(MoveHistory, EarlierEntriesOfBothLogsStayInOrder) {
    Game game;
    game.Play({{H, 0}, {C, 2}, {H, 4}, {C, 16}, {H, 10}, {C, 21}});
    ASSERT_TRUE(game.history.TakeBack(game.board));
    ASSERT_TRUE(game.history.TakeBack(game.board));
    const Snapshot now = Snap(game.board);
    EXPECT_EQ(now.humanMoves, (std::vector<std::pair<int, int>>{{0, 5}}));
    EXPECT_EQ(now.computerMoves, (std::vector<std::pair<int, int>>{{2, 3}}));
}

}  // namespace
