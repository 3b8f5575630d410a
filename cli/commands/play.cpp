// play: a whole game against the computer in the terminal.
//
// The human types the top cell of each vertical domino. After every move the
// board is drawn again; after every computer move its scored candidates are
// listed. The game ends with "You win!!" when the computer has no move on its
// turn and with "Computer win!!" when the human has none on theirs. "undo"
// takes back the human's last move with the computer's reply to it. The game
// itself, its moves, its end and what undo takes back, is the engine's Game,
// the same one the window plays.
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "board_text.h"
#include "command.h"
#include "game.h"
#include "interrupt.h"
#include "random.h"
#include "turn.h"
#include "usage_error.h"

namespace tileblock::cli {
namespace {

constexpr const char* kPrompt = "Your move (top cell, hint, undo or quit): ";

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    const std::size_t start = text.find_first_not_of(space);
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_last_not_of(space) - start + 1);
}

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

class TerminalGame {
public:
    TerminalGame(const Options& options, CommandIo& io)
        : game_(options.rows, options.cols, options.level), io_(io), second_(options.second) {
        // The engine's current game for the length of the command, and the
        // generator as at program start, so that every game starts alike
        // however many ran before it in this process.
        game_.MakeCurrent();
        SeedRandom(1);
    }

    int Run() {
        Introduce();
        game_.Start(second_ ? Side::Computer : Side::Human);
        if (second_) {
            if (!ComputerMoves()) return 0;
        } else if (!HumanCanMove()) {
            return 0;
        }
        for (;;) {
            io_.out << kPrompt << std::flush;
            std::string line;
            if (!std::getline(io_.in, line)) {
                if (InterruptFlag()->load()) {  // Ctrl+C at the prompt also ends the read
                    io_.out << '\n';
                    throw Interrupted();
                }
                io_.out << "\nEnd of input: game abandoned.\n";
                return 0;
            }
            const std::string typed = Trim(line);
            const std::string word = Lower(typed);
            if (word.empty()) continue;
            if (word == "quit" || word == "q" || word == "exit") {
                io_.out << "Game abandoned.\n";
                return 0;
            }
            if (word == "hint") {
                ShowHint();
            } else if (word == "undo") {
                TakeBack();
            } else if (word == "help" || word == "?") {
                ShowRules();
            } else if (HumanMoves(word, typed)) {
                if (!ComputerMoves()) return 0;
            }
        }
    }

private:
    const BAN& board() const { return game_.board(); }
    int cellCount() const { return board().rows * board().cols; }

    void Introduce() {
        io_.out << "TileBlock on a " << board().rows << "x" << board().cols << " board, level " << game_.level()
                << ". You move " << (second_ ? "second" : "first") << ".\n";
        ShowRules();
        io_.out << '\n' << DrawBoard(board());
    }

    void ShowRules() {
        io_.out << "You place vertical dominoes (/\\ over \\/), the computer horizontal ones "
                   "(<==>);\n"
                   "whoever cannot place a domino on their turn loses. Free cells show their "
                   "numbers:\n"
                   "type the top cell of your domino, \"hint\" for every move of yours with its "
                   "value\n"
                   "(larger is better for you), \"undo\" to take back your last move, or "
                   "\"quit\".\n";
    }

    void ShowHint() {
        std::vector<std::string> lines;
        const RootValuation valuation = ValueHumanMoves(board(), game_.level(), {}, InterruptFlag());
        ThrowIfInterrupted();
        AppendHintLines(valuation, lines);
        io_.out << "Hint (cell :value, larger is better for you):\n" << WrapLines(lines);
    }

    // Places the typed move, or explains why it cannot be placed. True if placed.
    // `word` is the typed text trimmed and in lower case, `typed` as typed.
    bool HumanMoves(const std::string& word, const std::string& typed) {
        std::string_view digits = word;
        if (!digits.empty() && digits.front() == 'v') digits.remove_prefix(1);
        std::uint64_t cell = 0;
        const Digits parsed = ReadDigits(digits, cell);
        if (parsed == Digits::kMalformed) {
            io_.out << "Not a move: " << Quoted(typed)
                    << ". Type the number of the top cell of your domino, hint, undo or quit.\n";
            return false;
        }
        const int cols = board().cols;
        const auto count = static_cast<std::uint64_t>(cellCount());
        if (parsed == Digits::kTooLarge || cell >= count) {
            io_.out << "There is no cell " << std::string(digits) << ": the cells run from 0 to " << count - 1 << ".\n";
            return false;
        }
        const int top = static_cast<int>(cell);
        const int bottom = top + cols;
        const auto& cells = board().cells;
        if (cells[static_cast<std::size_t>(top)] != 0) {
            io_.out << "Cell " << top << " is already covered.\n";
            return false;
        }
        if (bottom >= cellCount()) {
            io_.out << "Cell " << top << " is in the bottom row: your domino also needs the cell below it.\n";
            return false;
        }
        if (cells[static_cast<std::size_t>(bottom)] != 0) {
            io_.out << "Cell " << bottom << ", below " << top << ", is already covered.\n";
            return false;
        }
        if (!game_.PlaceHuman(top, bottom)) {
            io_.out << "Cells " << top << " and " << bottom << " cannot take your domino.\n";
            return false;
        }
        io_.out << "You play " << top << " (cells " << top << " and " << bottom << ").\n" << DrawBoard(board());
        return true;
    }

    // The computer's turn. False when the game is over after it.
    bool ComputerMoves() {
        std::vector<std::string> lines;
        const RootValuation valuation = ValueComputerMoves(board(), game_.level(), {}, InterruptFlag());
        ThrowIfInterrupted();
        const int move = game_.PlayComputer(valuation, lines);
        if (move < 0) {
            io_.out << "The computer has no move.\n" << EndMessage(Side::Human) << '\n';
            return false;
        }
        io_.out << "Computer's candidates (cell :value):\n"
                << WrapLines(lines) << "Computer plays " << move << " (cells " << move << " and " << move + 1 << ").\n"
                << DrawBoard(board());
        return HumanCanMove();
    }

    // Takes back the human's last move and the computer's reply to it: the
    // board is as it was before that move, and it is the human's turn. The
    // generator is not rewound, so the computer may answer differently.
    void TakeBack() {
        const BAN& b = board();
        const int lastTop = b.humanCount > 0 ? b.humanMoves[b.humanCount - 1].first : -1;
        const int computerBefore = b.computerCount;
        if (!game_.TakeBack()) {
            io_.out << "Nothing to take back: you have not moved yet.\n";
            return;
        }
        io_.out << "Taken back: your move " << lastTop
                << (b.computerCount < computerBefore ? " and the computer's reply" : "") << ".\n"
                << DrawBoard(b);
    }

    // False, after announcing the computer's win, when the game has ended
    // with the human to move and without a move.
    bool HumanCanMove() {
        if (!game_.End()) return true;
        io_.out << "You have no move.\n" << EndMessage(Side::Computer) << '\n';
        return false;
    }

    Game game_;
    CommandIo& io_;
    bool second_;
};

}  // namespace

int RunPlay(const Options& options, CommandIo& io) {
    TerminalGame game(options, io);
    return game.Run();
}

}  // namespace tileblock::cli
