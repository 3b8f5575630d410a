// The game file's reader: any bytes give a game or one problem, never both, and
// never a crash.
//
// Input: when the first byte is 0, the rest describes a game (size, level, who
// moved first, any moves, legal or not) that is written with FormatGameFile and
// read back; the reader's verdict is checked against a plain board that knows
// only the rules. Otherwise the bytes are the file itself: a game that comes
// back must be legal on the plain board and read back the same once written
// again, and a problem must be one line naming a line the file has.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "game_file.h"

namespace {

using tileblock::GameFileContents;
using tileblock::GameFileError;
using tileblock::GameMove;
using tileblock::GameRecord;
using tileblock::Side;

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s\n--- file ---\n%s\n", what, text.c_str());
    std::abort();
}

// The rules alone: a domino covers two free cells, side by side in one row for
// the computer, one above the other for the human.
class PlainBoard {
public:
    PlainBoard(int rows, int cols) : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols), false) {}

    bool Place(const GameMove& move) {
        const long long cell = move.cell;
        const long long other = move.side == Side::Computer ? cell + 1 : cell + cols_;
        if (cell < 0 || other >= static_cast<long long>(cells_.size())) return false;
        if (move.side == Side::Computer && cell / cols_ != other / cols_) return false;
        if (cells_[static_cast<std::size_t>(cell)] || cells_[static_cast<std::size_t>(other)]) return false;
        cells_[static_cast<std::size_t>(cell)] = cells_[static_cast<std::size_t>(other)] = true;
        return true;
    }

    std::size_t Room() const { return static_cast<std::size_t>(rows_ * cols_ / 2); }

private:
    int rows_;
    int cols_;
    std::vector<bool> cells_;
};

int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

void CheckOneAnswer(const GameFileContents& read, const std::string& text) {
    if (read.game.has_value() == read.problem.has_value()) Fail("not exactly one of a game and a problem", text);
    if (!read.problem) return;
    const tileblock::GameFileProblem& problem = *read.problem;
    if (problem.text.empty() || problem.text.find('\n') != std::string::npos) Fail("not a one-line problem", text);
    if (problem.kind == GameFileError::kUnreadable) Fail("bytes in memory called unreadable", text);
    if ((problem.line == 0) != (problem.kind == GameFileError::kTooLarge)) Fail("a line number for the wrong kind", text);
    // A file cut short is reported at the line after its last.
    if (problem.line < 0 || problem.line > LineCount(text) + 1) Fail("a line the file does not have", text);
}

// A game that was read is legal and comes back the same once written again.
void CheckGame(const GameRecord& game, const std::string& text) {
    if (game.rows < 1 || game.rows > 200 || game.cols < 1 || game.cols > 200) Fail("a board out of range", text);
    PlainBoard board(game.rows, game.cols);
    for (const GameMove& move : game.moves) {
        if (!board.Place(move)) Fail("an illegal move read as legal", text);
    }
    const std::string again = tileblock::FormatGameFile(game);
    const GameFileContents reread = tileblock::ReadGameFile(again);
    if (!reread.game || *reread.game != game) Fail("a game that does not read back as written", again);
}

// A game from the fuzzer's choices, small enough to fill its board often.
GameRecord MakeGame(FuzzedDataProvider& data) {
    GameRecord game;
    game.rows = data.ConsumeIntegralInRange(1, data.ConsumeBool() ? 6 : 200);
    game.cols = data.ConsumeIntegralInRange(1, data.ConsumeBool() ? 6 : 200);
    game.level = data.ConsumeIntegral<int>();
    game.first = data.ConsumeBool() ? Side::Computer : Side::Human;
    const int cells = game.rows * game.cols;
    while (data.remaining_bytes() > 0) {
        const Side side = data.ConsumeBool() ? Side::Computer : Side::Human;
        // Mostly cells on the board, now and then beyond it (the notation has
        // no negative cells).
        const int cell = data.ConsumeBool() ? data.ConsumeIntegralInRange(0, cells + 2)
                                            : data.ConsumeIntegralInRange(0, std::numeric_limits<int>::max());
        game.moves.push_back({side, cell});
    }
    return game;
}

// Written games: the reader's verdict is the plain board's.
void CheckWrittenGame(FuzzedDataProvider& data) {
    const GameRecord game = MakeGame(data);
    const std::string text = tileblock::FormatGameFile(game);
    const GameFileContents read = tileblock::ReadGameFile(text);
    CheckOneAnswer(read, text);

    PlainBoard board(game.rows, game.cols);
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        const bool full = i == board.Room();
        // The moves start on line 5, twenty to a line.
        const int line = 5 + static_cast<int>(i / tileblock::kMovesPerLine);
        if (full || !board.Place(game.moves[i])) {
            const GameFileError kind = full ? GameFileError::kTooManyMoves : GameFileError::kIllegalMove;
            if (!read.problem || read.problem->kind != kind || read.problem->line != line) {
                Fail("the reader and the plain board disagree on a bad move", text);
            }
            return;
        }
    }
    if (!read.game || *read.game != game) Fail("a legal game that does not read back", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size > 0 && bytes[0] == 0) {
        FuzzedDataProvider data(bytes + 1, size - 1);
        CheckWrittenGame(data);
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const GameFileContents read = tileblock::ReadGameFile(text);
    CheckOneAnswer(read, text);
    if (read.game) CheckGame(*read.game, text);
    return 0;
}
