// One game against the computer, as the window and the terminal game both play
// it: the board, the look-ahead depth, who moved first, every domino in the
// order placed (and the ones taken back, for redo), whose move it is and how
// the game ended.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_record.h"
#include "side.h"
#include "turn.h"

class BAN;

namespace tileblock {

// How a game ended.
struct GameEnd {
    enum class Cause {
        ComputerHadNoMove,      // on its turn, after the human's move or as the opening
        HumanLeftWithoutMove,   // by the computer's move
        HumanHadNoMoveToStart,  // the game started with the human to move and stuck
    };
    Side winner = Side::Human;
    int moves = 0;  // dominoes on the board when it ended
    Cause cause = Cause::ComputerHadNoMove;

    friend bool operator==(const GameEnd&, const GameEnd&) = default;
};

// A record that cannot be replayed: the size is out of range or a move is not
// legal where it stands.
class GameReplayError : public std::runtime_error {
public:
    // `move` is the index of the refused move in the record, -1 for the size.
    GameReplayError(int move, const std::string& what) : std::runtime_error(what), move_(move) {}
    int move() const { return move_; }

private:
    int move_;
};

class Game {
public:
    // An empty board of rows x cols (each from kMinBoardSide to kMaxBoardSide,
    // else std::invalid_argument), not started, the human to move first.
    Game(int rows, int cols, int level);
    ~Game();
    Game(Game&&) noexcept;
    Game& operator=(Game&&) = delete;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Replays the record's moves in order, each through the board's rules.
    // Throws GameReplayError naming the first move the board refuses. A game
    // with moves has started; its end, if it has one, is as it was when played.
    static Game FromRecord(const GameRecord& record);
    GameRecord Record() const;

    const BAN& board() const { return *board_; }
    int level() const { return level_; }
    Side first() const { return first_; }
    bool started() const { return started_; }
    const std::vector<GameMove>& moves() const { return moves_; }

    // Makes this game the engine's current one (Board, RowCount, ColCount,
    // Level), which the look-ahead on other threads reads. The globals are
    // cleared again when the game goes while it is current.
    void MakeCurrent();

    // The game starts, or goes on, with `first` to move when nothing is on the
    // board yet. When the human is then to move and has no move, the game
    // ends here, won by the computer.
    void Start(Side first);

    // Whose move it is: the other side of the last domino, `first` before any.
    Side ToMove() const;
    bool CanMove(Side side) const;
    const std::optional<GameEnd>& End() const { return end_; }

    // The human's domino on cells a and b, in either order. False, with
    // nothing changed, when the board refuses it. A move forgets what Redo
    // could put back.
    bool PlaceHuman(int a, int b);

    // The computer's move among the best of `valuation`, which must have
    // been made on this board: appends one scored line per candidate and
    // returns the left cell played. -1, with no lines, when the computer has
    // no move: the human has won. When the move leaves the human none, the
    // computer has won.
    int PlayComputer(const RootValuation& valuation, std::vector<std::string>& lines);

    // Takes the human's last domino off the board with every domino placed
    // after it, newest first: the board is as it was before that move, and the
    // game goes on with the human to move. The computer's moves before the
    // human's first are the game's opening and never go alone. False, with
    // nothing changed, when the human has nothing on the board.
    bool CanTakeBack() const;
    bool TakeBack();

    // Puts back the dominoes of the last Take back, in their order, with the
    // end the game had then. Take backs in a row are redone newest first. A
    // new move forgets them all.
    bool CanRedo() const { return !redo_.empty(); }
    bool Redo();

private:
    struct TakenBack {
        std::vector<GameMove> moves;
        std::optional<GameEnd> end;
    };

    bool Place(const GameMove& move);
    void Remove(const GameMove& move);

    std::unique_ptr<BAN> board_;
    int level_;
    Side first_ = Side::Human;
    bool started_ = false;
    std::vector<GameMove> moves_;
    std::vector<TakenBack> redo_;
    std::optional<GameEnd> end_;
};

// The words that announce the winner: "You win!!" or "Computer win!!".
const char* EndMessage(Side winner);

// The cells of a move: its left or top cell and the one right of or below it.
int SecondCell(const BAN& board, const GameMove& move);

}  // namespace tileblock
