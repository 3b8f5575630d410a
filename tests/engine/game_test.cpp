// The game model: moves of both sides, the end of a game and how it came,
// Take back and Redo, the record it is kept as and replayed from.
#include "game.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ban.h"
#include "game_state.h"
#include "random.h"
#include "test_support.h"
#include "turn.h"

namespace {

using tileblock::Game;
using tileblock::GameEnd;
using tileblock::GameMove;
using tileblock::GameRecord;
using tileblock::GameReplayError;
using tileblock::Side;

// Drives game objects through fixed and generated moves and compares the board, move list, side to
// move and end with expected values. Many take-back and redo checks start from a replayed record
// and use replays of shorter records as their reference boards. Cells are numbered row by row from
// 0: a human move is named by its top cell and also covers the cell below, a computer move by its
// left cell and also covers the one to its right. The computer's choice may depend on random
// draws, so tests that let it play seed the generator first.
constexpr Side C = Side::Computer;
constexpr Side H = Side::Human;

// Each move carries its own side, and replay goes by that. Lists that open with C are replayed
// under the default first side H, and two C moves in a row are accepted as well.
GameRecord Record5x5(std::vector<GameMove> moves, Side first = H) { return GameRecord{5, 5, 3, first, moves}; }

// The computer's move on the game's own board at its level, as the window and
// the terminal game make it.
int ComputerMoves(Game& game) {
    // The lines are dropped here. Callers look at most at the returned cell, where 0 or more means
    // that a move was made.
    std::vector<std::string> lines;
    return game.PlayComputer(ValueComputerMoves(game.board(), game.level()), lines);
}

// A 5 x 5 game played move by move from a record, with a snapshot of the
// board before each move.
struct Played {
    // The snapshots come from separate games that never held the later moves, so anything a
    // take-back leaves behind on the board shows up as a difference.
    explicit Played(const std::vector<GameMove>& moves) : game(Game::FromRecord(Record5x5(moves))) {
        for (std::size_t i = 0; i < moves.size(); ++i) {
            // The prefix holds moves 0 to i - 1. So before[0] is the empty board, and the position
            // after the last move has no entry.
            const GameRecord record = Record5x5({moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(i)});
            before.push_back(Snap(Game::FromRecord(record).board()));
        }
    }
    Game game;
    std::vector<Snapshot> before;  // before[i]: the board before move i
};

TEST(GameTakeBack, TakesTheHumansLastMoveWithWhatFollowedIt) {
    const struct {
        const char* what;
        std::vector<GameMove> moves;
        // This is also the number of moves that must remain, since moves 0 to backTo - 1 stay.
        std::size_t backTo;  // the index of the move the board goes back to before
    } cases[] = {
        {"the human's move and the computer's reply", {{H, 1}, {C, 12}, {H, 3}, {C, 20}}, 2},
        {"the human's move that the computer could not answer", {{H, 1}, {C, 12}, {H, 3}}, 2},
        {"after the computer's opening", {{C, 0}, {H, 7}, {C, 17}}, 1},
        {"two computer moves in a row after the human's", {{H, 1}, {C, 12}, {C, 15}}, 0},
        {"the first move of the game", {{H, 0}, {C, 2}}, 0},
    };
    // In the first case the human's last move is at index 2. Moves 2 and 3 go, H 1 and C 12 stay,
    // and the board must equal before[2] with the human to move again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Played played(c.moves);
        EXPECT_TRUE(played.game.CanTakeBack());
        EXPECT_TRUE(played.game.TakeBack());
        EXPECT_EQ(Snap(played.game.board()), played.before[c.backTo]);
        EXPECT_EQ(played.game.moves().size(), c.backTo);
        EXPECT_EQ(played.game.ToMove(), H);
        EXPECT_FALSE(played.game.End().has_value());
    }
}

TEST(GameTakeBack, RepeatedGoesBackMoveByMoveAndLeavesTheOpening) {
    Played played({{C, 0}, {H, 7}, {C, 17}, {H, 9}, {C, 22}, {H, 3}});
    // The human's moves are at indices 5, 3 and 1. The first step removes H 3 alone, as no reply
    // followed it; the next two each remove a human move with the computer's reply.
    for (const std::size_t back : {5u, 3u, 1u}) {
        ASSERT_TRUE(played.game.TakeBack());
        EXPECT_EQ(Snap(played.game.board()), played.before[back]);
    }
    // Only C 0 is left. With no human move in the list there is nothing to take back, and the
    // refused call must change neither board nor list.
    EXPECT_FALSE(played.game.CanTakeBack());
    EXPECT_FALSE(played.game.TakeBack());
    EXPECT_EQ(Snap(played.game.board()), played.before[1]);
    EXPECT_EQ(played.game.moves().size(), 1u);
}

TEST(GameTakeBack, NothingToTakeBackOnAFreshBoard) {
    Game game(5, 5, 3);
    EXPECT_FALSE(game.CanTakeBack());
    EXPECT_FALSE(game.TakeBack());
    EXPECT_FALSE(game.CanRedo());
    EXPECT_EQ(Snap(game.board()), Snap(BAN(5, 5)));
}

// The log entries that stay keep their order and places when the dominoes
// that go are not the last ones placed by the other side.
TEST(GameTakeBack, EarlierEntriesOfBothLogsStayInOrder) {
    // Two steps remove moves 5 and 4, then 3 and 2. H 0 and C 2 remain, which the logs hold as the
    // pairs (0, 5) and (2, 3).
    Played played({{H, 0}, {C, 2}, {H, 4}, {C, 16}, {H, 10}, {C, 21}});
    ASSERT_TRUE(played.game.TakeBack());
    ASSERT_TRUE(played.game.TakeBack());
    const Snapshot now = Snap(played.game.board());
    EXPECT_EQ(now.humanMoves, (std::vector<std::pair<int, int>>{{0, 5}}));
    EXPECT_EQ(now.computerMoves, (std::vector<std::pair<int, int>>{{2, 3}}));
}

TEST(GameRedo, PutsBackExactlyWhatWasTakenBackNewestFirst) {
    Played played({{H, 0}, {C, 2}, {H, 4}, {C, 16}, {H, 10}, {C, 21}});
    const Snapshot whole = Snap(played.game.board());
    ASSERT_TRUE(played.game.TakeBack());
    ASSERT_TRUE(played.game.TakeBack());
    ASSERT_TRUE(played.game.CanRedo());

    ASSERT_TRUE(played.game.Redo());
    // One Redo restores a human move together with its reply: H 4 and C 16 come back first, which
    // gives the board before move 4.
    EXPECT_EQ(Snap(played.game.board()), played.before[4]);
    ASSERT_TRUE(played.game.Redo());
    EXPECT_EQ(Snap(played.game.board()), whole);
    EXPECT_EQ(played.game.Record(), Record5x5({{H, 0}, {C, 2}, {H, 4}, {C, 16}, {H, 10}, {C, 21}}));
    EXPECT_FALSE(played.game.CanRedo());
    EXPECT_FALSE(played.game.Redo());
}

TEST(GameRedo, ANewMoveForgetsWhatWasTakenBack) {
    const struct {
        const char* what;
        bool humanMoves;  // else the computer moves
    } cases[] = {{"the human's move", true}, {"the computer's move", false}};
    // Each case needs its own game, because the new move ends the chance to redo. Cell 9 is free
    // for the human only because H 4, which covered 4 and 9, was taken back. In the other case the
    // computer plays although it is the human's turn, and PlayComputer accepts that.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Played played({{H, 0}, {C, 2}, {H, 4}, {C, 16}});
        ASSERT_TRUE(played.game.TakeBack());
        SeedRandom(1);
        ASSERT_TRUE(c.humanMoves ? played.game.PlaceHuman(9, 14) : ComputerMoves(played.game) >= 0);
        EXPECT_FALSE(played.game.CanRedo());
        EXPECT_FALSE(played.game.Redo());
    }
}

TEST(GameRedo, BringsBackTheEndOfTheGame) {
    // After the human takes 0 and 3, the computer can play only 1-2 or 4-5. Either one blocks both
    // remaining columns, so the expected end does not depend on the draw.
    Game game(2, 3, 3);
    game.Start(H);
    ASSERT_TRUE(game.PlaceHuman(0, 3));
    SeedRandom(1);
    ASSERT_GE(ComputerMoves(game), 0);
    const GameEnd end{C, 2, GameEnd::Cause::HumanLeftWithoutMove};
    ASSERT_EQ(game.End(), end);

    ASSERT_TRUE(game.TakeBack());
    // Taking back a finished game must clear its end, or play could not go on from the restored
    // position.
    EXPECT_FALSE(game.End().has_value());
    ASSERT_TRUE(game.Redo());
    EXPECT_EQ(game.End(), end);
}

TEST(GameEnd, ComesWithWhoWonInHowManyMovesAndWhy) {
    const struct {
        const char* what;
        int rows, cols;
        Side first;
        std::vector<int> humanTops;  // the human's moves in turn, each answered by the computer
        // Holds the winner, the number of moves made by both sides, and the cause.
        GameEnd end;
    } cases[] = {
        {"the computer has no reply", 2, 2, H, {0}, {H, 1, GameEnd::Cause::ComputerHadNoMove}},
        {"the computer cannot open", 5, 1, C, {}, {H, 0, GameEnd::Cause::ComputerHadNoMove}},
        {"the reply leaves the human stuck", 2, 3, H, {0}, {C, 2, GameEnd::Cause::HumanLeftWithoutMove}},
        {"the opening leaves the human stuck", 2, 2, C, {}, {C, 1, GameEnd::Cause::HumanLeftWithoutMove}},
        {"the human cannot make a first move", 1, 1, H, {}, {C, 0, GameEnd::Cause::HumanHadNoMoveToStart}},
    };
    // The boards are so small that the end is forced whatever the computer draws. On 2 x 2, for
    // example, an opening fills one whole row and no vertical pair is left. On 1 x 1 Start alone
    // must produce the end, since no move follows it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SeedRandom(1);
        Game game(c.rows, c.cols, 3);
        game.Start(c.first);
        if (c.first == C) ComputerMoves(game);
        for (const int top : c.humanTops) {
            ASSERT_FALSE(game.End().has_value());
            ASSERT_EQ(game.ToMove(), H);
            ASSERT_TRUE(game.PlaceHuman(top, top + c.cols));
            ASSERT_EQ(game.ToMove(), C);
            // The result is not checked because having no reply is one of the expected outcomes.
            ComputerMoves(game);
        }
        EXPECT_EQ(game.End(), c.end);
    }
}

TEST(GameMoves, HumansMoveMustBeAFreeVerticalPair) {
    Game game(5, 5, 3);
    game.Start(H);
    // In order: a horizontal pair, cells two rows apart, a bottom cell off the board, a negative
    // top cell, and the same cell twice.
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 1}, {0, 10}, {24, 29}, {-5, 0}, {3, 3}}) {
        EXPECT_FALSE(game.PlaceHuman(a, b)) << a << ", " << b;
    }
    EXPECT_TRUE(game.moves().empty());
    EXPECT_TRUE(game.PlaceHuman(6, 1));  // either order
    EXPECT_FALSE(game.PlaceHuman(6, 11));
    // The pair given as (6, 1) is recorded by its top cell, 1, and the refused calls leave no
    // entry.
    EXPECT_EQ(game.moves(), (std::vector<GameMove>{{H, 1}}));
    EXPECT_EQ(game.board().cells[1], PLAYER_HUMAN);
}

// The computer's move is the one the look-ahead of the current game plays:
// the same candidates, lines and draw as ComputerTurn.
TEST(GameMoves, ComputersMoveIsTheCurrentGamesTurn) {
    Game game(5, 5, 3);
    game.MakeCurrent();
    game.Start(C);
    BAN twin(5, 5);
    SeedRandom(1);
    std::vector<std::string> lines;
    const int cell = game.PlayComputer(ValueComputerMoves(*Board, Level), lines);
    // Points the globals at the twin board, so that ComputerTurn plays there and not on the game's
    // board. The same seed is set again so that both turns start from the same generator state.
    UseGame(&twin, 3);
    SeedRandom(1);
    std::vector<std::string> expectedLines;
    EXPECT_EQ(cell, ComputerTurn(expectedLines));
    EXPECT_EQ(lines, expectedLines);
    EXPECT_EQ(Snap(game.board()), Snap(twin));
    // Clears the globals while twin still exists, so they never point to a destroyed board.
    UseGame(nullptr, 0);
}

TEST(GameRecord, ReplaysToTheSameGameAndBoard) {
    Game game(4, 6, -1);
    game.Start(C);
    SeedRandom(1);
    ComputerMoves(game);
    // This needs an opening that left cells 0 and 6 free, which the fixed seed provides. Changing
    // the seed or the way moves are drawn can break this step.
    ASSERT_TRUE(game.PlaceHuman(0, 6));
    ComputerMoves(game);
    const GameRecord record = game.Record();
    EXPECT_EQ(record.rows, 4);
    EXPECT_EQ(record.cols, 6);
    EXPECT_EQ(record.level, -1);
    EXPECT_EQ(record.first, C);
    EXPECT_EQ(record.moves.size(), 3u);

    const Game replayed = Game::FromRecord(record);
    EXPECT_EQ(replayed.Record(), record);
    EXPECT_EQ(Snap(replayed.board()), Snap(game.board()));
    EXPECT_TRUE(replayed.started());
    EXPECT_EQ(replayed.ToMove(), H);
}

TEST(GameRecord, ReplayNamesTheFirstMoveTheBoardRefuses) {
    const struct {
        const char* what;
        GameRecord record;
        int move;  // -1: the size
    } cases[] = {
        {"covered cell", Record5x5({{H, 0}, {C, 3}, {C, 4}}), 2},
        {"vertical pair off the bottom", Record5x5({{H, 20}}), 0},
        {"horizontal pair across the row's end", Record5x5({{H, 0}, {C, 9}}), 1},
        {"cell past the board", Record5x5({{C, 25}}), 0},
        {"negative cell", Record5x5({{C, -1}}), 0},
        {"no rows", GameRecord{0, 5, 3, H, {}}, -1},
        {"too many columns", GameRecord{5, 201, 3, H, {}}, -1},
    };
    // The index counts from 0. In the first case H 0 covers 0 and 5 and C 3 covers 3 and 4, so C 4
    // is refused as move 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Game::FromRecord(c.record);
            ADD_FAILURE() << "replayed";
        } catch (const GameReplayError& error) {
            EXPECT_EQ(error.move(), c.move);
            EXPECT_NE(std::string(error.what()), "");
        }
    }
}

TEST(GameRecord, ReplayedGameHasTheEndItHadWhenPlayed) {
    const struct {
        const char* what;
        GameRecord record;
        std::optional<GameEnd> end;
    } cases[] = {
        {"the computer had no reply", GameRecord{2, 2, 3, H, {{H, 0}}},
         GameEnd{H, 1, GameEnd::Cause::ComputerHadNoMove}},
        {"the reply left the human stuck", GameRecord{2, 3, 3, H, {{H, 0}, {C, 4}}},
         GameEnd{C, 2, GameEnd::Cause::HumanLeftWithoutMove}},
        {"under way", Record5x5({{H, 0}, {C, 2}}), std::nullopt},
        {"not started", GameRecord{1, 1, 3, H, {}}, std::nullopt},
    };
    // The record has no field for the end, so replay must work it out from the moves. An empty
    // record counts as not started: 1 x 1 has no end here, although calling Start on that size
    // ends the game at once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Game::FromRecord(c.record).End(), c.end);
    }
}

TEST(GameCurrent, MakeCurrentSetsTheGlobalsAndTheGameClearsThemWhenItGoes) {
    {
        Game game(3, 7, 4);
        game.MakeCurrent();
        EXPECT_EQ(Board, &game.board());
        EXPECT_EQ(RowCount, 3);
        EXPECT_EQ(ColCount, 7);
        EXPECT_EQ(Level, 4);
        // Locals are destroyed in reverse order, so this game goes while the first one is still
        // current.
        Game other(2, 2, 1);  // not current: its going leaves the globals alone
    }
    EXPECT_EQ(Board, nullptr);
    EXPECT_EQ(RowCount, 0);
}

TEST(GameCurrent, SizeOutOfRangeIsRefused) {
    // The constructor reports a bad size as std::invalid_argument, while replaying a record
    // reports it as GameReplayError with move -1.
    for (const auto& [rows, cols] : std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {201, 1}, {-1, 3}}) {
        EXPECT_THROW(Game(rows, cols, 3), std::invalid_argument) << rows << "x" << cols;
    }
}

}  // namespace
