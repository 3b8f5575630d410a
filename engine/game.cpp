/*
 * Keeps a game as a board plus the list of dominoes on it, and changes the two in step. The last
 * entry of the list decides whose turn it is, so no turn flag can disagree with it. A new move
 * drops the redo list and any recorded end; Start, PlayComputer and FromRecord set an end when
 * they find the side to move stuck.
 */
#include "game.h"

#include <algorithm>
#include <utility>

#include "ban.h"
#include "game_state.h"
#include "move_list.h"

namespace tileblock {
namespace {

int PlayerOf(Side side) { return side == Side::Computer ? PLAYER_COMPUTER : PLAYER_HUMAN; }

std::string SideRange() { return "from " + std::to_string(kMinBoardSide) + " to " + std::to_string(kMaxBoardSide); }

bool SideInRange(int count) { return count >= kMinBoardSide && count <= kMaxBoardSide; }

}  // namespace

const char* EndMessage(Side winner) { return winner == Side::Human ? "You win!!" : "Computer win!!"; }

// With 5 columns, a computer move at 7 covers 7 and 8, a human move at 7 covers 7 and 12.
int SecondCell(const BAN& board, const GameMove& move) {
    return move.cell + (move.side == Side::Computer ? 1 : board.cols);
}

Game::Game(int rows, int cols, int level) : level_(level) {
    if (!SideInRange(rows) || !SideInRange(cols))
        throw std::invalid_argument("a board's rows and columns must each be " + SideRange());
    board_ = std::make_unique<BAN>(rows, cols);
}

Game::~Game() {
    // Only the current game clears the globals; any other must leave them to their owner. A
    // moved-from game has no board and is skipped.
    if (board_ != nullptr && Board == board_.get()) UseGame(nullptr, 0);
}

// The board stays at its heap address, so Board remains valid when the current game is moved, and
// the new object takes over clearing it.
Game::Game(Game&& other) noexcept
    : board_(std::move(other.board_)),
      level_(other.level_),
      first_(other.first_),
      started_(other.started_),
      moves_(std::move(other.moves_)),
      redo_(std::move(other.redo_)),
      end_(other.end_) {}

Game Game::FromRecord(const GameRecord& record) {
    // Tested before the constructor does so, to report a bad size as GameReplayError rather than
    // std::invalid_argument.
    if (!SideInRange(record.rows) || !SideInRange(record.cols)) {
        throw GameReplayError(-1, "the board is " + std::to_string(record.rows) + "x" + std::to_string(record.cols) +
                                      ": its rows and columns must each be " + SideRange());
    }
    Game game(record.rows, record.cols, record.level);
    game.first_ = record.first;
    for (std::size_t i = 0; i < record.moves.size(); ++i) {
        const GameMove& move = record.moves[i];
        const long long cells = static_cast<long long>(record.rows) * record.cols;
        const bool horizontal = move.side == Side::Computer;
        if (move.cell < 0 || move.cell >= cells || !game.Place(move)) {
            throw GameReplayError(static_cast<int>(i), std::string(horizontal ? "h" : "v") + std::to_string(move.cell) +
                                                           " is not a free " +
                                                           (horizontal ? "horizontal" : "vertical") +
                                                           " pair on the board as it stands then");
        }
    }
    // A record without moves comes back not started and without an end, even if its first side is
    // stuck.
    game.started_ = !game.moves_.empty();
    // A game is kept as it was played: it ended when the side to move had no move.
    if (game.started_ && !game.CanMove(game.ToMove())) {
        const bool computerStuck = game.ToMove() == Side::Computer;
        game.end_ = GameEnd{computerStuck ? Side::Human : Side::Computer, static_cast<int>(game.moves_.size()),
                            computerStuck ? GameEnd::Cause::ComputerHadNoMove : GameEnd::Cause::HumanLeftWithoutMove};
    }
    return game;
}

GameRecord Game::Record() const { return GameRecord{board_->rows, board_->cols, level_, first_, moves_}; }

void Game::MakeCurrent() { UseGame(board_.get(), level_); }

void Game::Start(Side first) {
    if (moves_.empty()) first_ = first;
    started_ = true;
    // A computer stuck at the start is not caught here; PlayComputer finds it when no cell comes
    // back.
    if (!end_ && first == Side::Human && ToMove() == Side::Human && !CanMove(Side::Human))
        end_ = GameEnd{Side::Computer, static_cast<int>(moves_.size()), GameEnd::Cause::HumanHadNoMoveToStart};
}

Side Game::ToMove() const { return moves_.empty() ? first_ : Opponent(moves_.back().side); }

bool Game::CanMove(Side side) const { return CountMoves(*board_, side) > 0; }

bool Game::Place(const GameMove& move) {
    // The board goes first, so a refusal leaves the list untouched. Redo and end are left to the
    // callers, because Redo places its dominoes through here too.
    if (!board_->Place(move.cell, SecondCell(*board_, move), PlayerOf(move.side))) return false;
    moves_.push_back(move);
    return true;
}

void Game::Remove(const GameMove& move) { board_->Remove(move.cell, SecondCell(*board_, move), PlayerOf(move.side)); }

bool Game::PlaceHuman(int a, int b) {
    const int top = std::min(a, b);
    // The cells must be one row apart: with 5 columns, 3 and 8 pass, 3 and 4 do not.
    if (std::max(a, b) != top + board_->cols || !Place(GameMove{Side::Human, top})) return false;
    started_ = true;
    redo_.clear();
    end_.reset();
    return true;
}

int Game::PlayComputer(const RootValuation& valuation, std::vector<std::string>& lines) {
    started_ = true;
    const int cell = PlayComputerMove(*board_, valuation, lines);
    const int count = static_cast<int>(moves_.size()) + (cell >= 0 ? 1 : 0);
    if (cell < 0) {
        end_ = GameEnd{Side::Human, count, GameEnd::Cause::ComputerHadNoMove};
        return cell;
    }
    // The domino is already on the board, so only the list is extended, without going through
    // Place.
    moves_.push_back(GameMove{Side::Computer, cell});
    redo_.clear();
    end_.reset();
    if (!CanMove(Side::Human)) end_ = GameEnd{Side::Computer, count, GameEnd::Cause::HumanLeftWithoutMove};
    return cell;
}

bool Game::CanTakeBack() const {
    return std::any_of(moves_.begin(), moves_.end(), [](const GameMove& move) { return move.side == Side::Human; });
}

bool Game::TakeBack() {
    if (!CanTakeBack()) return false;
    TakenBack taken{{}, end_};
    // Newest first: each removal takes the last entry of its side's log, so
    // the entries that stay keep their places.
    for (;;) {
        const GameMove move = moves_.back();
        moves_.pop_back();
        Remove(move);
        // Inserting at the front restores playing order: from h0 v3 h6, h6 and then v3 come off,
        // v3 h6 is kept for Redo, and h0 stays.
        taken.moves.insert(taken.moves.begin(), move);
        if (move.side == Side::Human) break;
    }
    redo_.push_back(std::move(taken));
    end_.reset();
    return true;
}

bool Game::Redo() {
    if (redo_.empty()) return false;
    TakenBack taken = std::move(redo_.back());
    redo_.pop_back();
    // The results need no check: a new move would have emptied redo_, so the board is as it was
    // when these were taken off.
    for (const GameMove& move : taken.moves) Place(move);
    end_ = taken.end;
    return true;
}

}  // namespace tileblock
