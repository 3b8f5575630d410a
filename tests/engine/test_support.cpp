/*
 * Lets the tests drive two engines whose boards are globals: the fast one through the global
 * namespace, the other through namespace reference. TwinGame sets up and plays both at once, while
 * the two Engine tables offer the same calls for one engine at a time. Moves travel as text,
 * written by MoveText or RandomMoves and read back by ParseMoves. Each engine has a single current
 * board, so a new set-up replaces the previous game, and a board must exist before a move or
 * snapshot is asked for.
 */
#include "test_support.h"

#include <memory>
#include <sstream>
#include <stdexcept>

#include "game_state.h"
#include "look_ahead.h"
#include "move_list.h"
#include "random.h"
#include "turn.h"

// Zero differs from kStartState, so the start-up test fails if nothing has recorded the real state
// here.
std::uint64_t g_fastStateAtStart = 0;
std::uint64_t g_referenceStateAtStart = 0;

// Computer pairs at 0 and 9 and a human pair at 6 give "h0 h9 v6", whatever order the sides played
// in.
std::string MoveText(const Snapshot& s) {
    // Replaying needs the order of each log only; the two sides never share a
    // cell, so all computer pairs first, then all human pairs, rebuild it.
    std::ostringstream out;
    const char* sep = "";
    for (auto& [a, b] : s.computerMoves) {
        out << sep << 'h' << a;
        sep = " ";
    }
    for (auto& [a, b] : s.humanMoves) {
        out << sep << 'v' << a;
        sep = " ";
    }
    return out.str();
}

std::string Picture(const Snapshot& s) {
    std::ostringstream out;
    out << s.rows << 'x' << s.cols << ", moves: " << MoveText(s) << "\n";
    for (int r = 0; r < s.rows; r++) {
        for (int c = 0; c < s.cols; c++) {
            int v = s.cells[r * s.cols + c];
            // A cell holding anything but 0, 1 or 2 shows as '?', so a damaged board stands out in
            // a failure message.
            out << (v == 0 ? '.' : v == 1 ? 'h' : v == 2 ? 'v' : '?');
        }
        out << '\n';
    }
    return out.str();
}

// Empty text gives no moves. A token that is too short or has another letter throws here, and
// std::stoi throws when no number follows the letter.
std::vector<std::pair<int, int>> ParseMoves(const std::string& text) {
    std::vector<std::pair<int, int>> moves;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token.size() < 2 || (token[0] != 'h' && token[0] != 'v'))
            throw std::invalid_argument("bad move token " + token);
        moves.emplace_back(std::stoi(token.substr(1)), token[0] == 'h' ? PLAYER_COMPUTER : PLAYER_HUMAN);
    }
    return moves;
}

// The fast engine's current game is a board the tests own; a fresh one
// replaces it, and the last one goes on tear-down.
namespace {

void UseFreshBoard(int rows, int cols, int level) {
    // The old board is held until the function ends, so it is deleted only after UseGame has been
    // given the new one.
    const std::unique_ptr<BAN> old(::Board);
    UseGame(new BAN(rows, cols), level);
}

void ReleaseBoard() {
    const std::unique_ptr<BAN> old(::Board);
    UseGame(nullptr, 0);
}

}  // namespace

// ------------------------------------------------------------------ TwinGame

TwinGame::TwinGame(int rows_, int cols_, int level) : rows(rows_), cols(cols_) {
    UseFreshBoard(rows, cols, level);
    reference::SetUpEmpty(rows, cols, level);
}

TwinGame::~TwinGame() {
    ReleaseBoard();
    delete reference::Board;
    // Cleared because the next SetUpEmpty deletes whatever this pointer holds.
    reference::Board = nullptr;
}

bool TwinGame::Play(int cell, int player) {
    int other = player == PLAYER_COMPUTER ? cell + 1 : cell + cols;
    // Both boards are asked before the results are combined. A short-circuit would skip the
    // reference when the fast engine refuses, and the two could drift apart unnoticed.
    bool fast = ::Board->Place(cell, other, player);
    bool ref = reference::Board->Place(cell, other, player);
    return fast && ref;
}

bool TwinGame::Play(const std::string& moves) {
    for (auto [cell, player] : ParseMoves(moves))
        if (!Play(cell, player)) return false;
    return true;
}

void TwinGame::SetLevel(int level) {
    UseGame(::Board, level);
    reference::Level = level;
}

Snapshot TwinGame::FastSnap() const { return Snap(*::Board); }
Snapshot TwinGame::RefSnap() const { return Snap(*reference::Board); }

// --------------------------------------------------------------- the engines

bool Engine::PlayMoves(const std::string& moves) const {
    int cols = snapshot().cols;
    for (auto [cell, player] : ParseMoves(moves))
        if (!place(cell, player == PLAYER_COMPUTER ? cell + 1 : cell + cols, player)) return false;
    return true;
}

std::vector<int> Engine::List(int player) const {
    Snapshot s = snapshot();
    // The extra slot keeps the buffer non-empty even on a 0x0 board.
    std::vector<int> out(static_cast<std::size_t>(s.rows * s.cols) + 1);
    int n = listMoves(out.data(), player);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// The entries are matched to Engine's fields by position. Neighbours such as place and remove
// share a signature, so swapping them would still compile. The lambdas look up ::Board at each
// call, because every set-up installs another board.
const Engine kFastEngine = {
    "Fast",
    UseFreshBoard,
    ReleaseBoard,
    [](int a, int b, int player) { return ::Board->Place(a, b, player); },
    [](int a, int b, int player) { return ::Board->Remove(a, b, player); },
    ::ListMoves,
    [] { return ::Board->Evaluate(); },
    ::ComputerMoveValue,
    ::HumanMoveValue,
    ::HorizonEvaluations,
    ::ComputerTurn,
    ::HintScores,
    ::Random31,
    ::RandomIndex,
    ::RandomState,
    ::SetRandomState,
    [] { return Snap(*::Board); },
};

const Engine kReferenceEngine = {
    "Reference",
    reference::SetUpEmpty,
    [] {
        delete reference::Board;
        reference::Board = nullptr;
    },
    [](int a, int b, int player) { return reference::Board->Place(a, b, player); },
    [](int a, int b, int player) { return reference::Board->Remove(a, b, player); },
    reference::ListMoves,
    [] { return reference::Board->Evaluate(); },
    reference::ComputerMoveValue,
    reference::HumanMoveValue,
    [] { return reference::Evaluations; },
    reference::ComputerTurn,
    reference::HintScores,
    reference::Random31,
    reference::RandomIndex,
    reference::RandomState,
    reference::SetRandomState,
    [] { return Snap(*reference::Board); },
};

// Keeps its own cell array and asks neither engine, so a fault in an engine cannot shape the
// positions it is tested on. The same generator state and arguments give the same text.
std::string RandomMoves(std::mt19937& rng, int rows, int cols, int count) {
    std::vector<int> cells(static_cast<std::size_t>(rows * cols), 0);
    std::string text;
    for (int step = 0; step < count; step++) {
        int first = static_cast<int>(rng() % 2) + 1;
        std::vector<int> legal;
        int player = first;
        for (int attempt = 0; attempt < 2 && legal.empty(); attempt++) {
            // The sides are 1 and 2, so 3 - first is the other one. It gets its turn only when the
            // side drawn has no legal pair.
            player = attempt == 0 ? first : 3 - first;
            for (int r = 0; r < rows; r++) {
                for (int c = 0; c < cols; c++) {
                    int i = r * cols + c;
                    if (player == PLAYER_COMPUTER && c + 1 < cols && !cells[i] && !cells[i + 1]) legal.push_back(i);
                    if (player == PLAYER_HUMAN && r + 1 < rows && !cells[i] && !cells[i + cols]) legal.push_back(i);
                }
            }
        }
        if (legal.empty()) break;
        int cell = legal[rng() % legal.size()];
        cells[cell] = cells[player == PLAYER_COMPUTER ? cell + 1 : cell + cols] = player;
        if (!text.empty()) text += ' ';
        // The conditional yields a char, and adding a std::string to it builds text such as "h3".
        text += (player == PLAYER_COMPUTER ? 'h' : 'v') + std::to_string(cell);
    }
    return text;
}

// Measures free runs instead of placing dominoes, which makes it a check on Evaluate by another
// route. An empty 2x5 board has two rows of 5, giving 2 + 2 = 4, and five columns of 2, giving 5,
// so the score is -1.
int PackingScore(const Snapshot& s) {
    int h = 0, v = 0;
    for (int r = 0; r < s.rows; r++) {
        int run = 0;
        // The loop goes one step past the edge so that a run reaching the border is closed and
        // counted. The bound is tested first, so no cell beyond the row is read.
        for (int c = 0; c <= s.cols; c++) {
            if (c < s.cols && s.cells[r * s.cols + c] == 0) {
                run++;
            } else {
                h += run / 2;
                run = 0;
            }
        }
    }
    for (int c = 0; c < s.cols; c++) {
        int run = 0;
        for (int r = 0; r <= s.rows; r++) {
            if (r < s.rows && s.cells[r * s.cols + c] == 0) {
                run++;
            } else {
                v += run / 2;
                run = 0;
            }
        }
    }
    return h - v;
}
