/*
 * Plays and scores a game in which two sides lay dominoes on a grid, the computer across and the
 * human down. ComputerTurn and HintScores list the legal cells with ListMoves and value each one
 * through ComputerMoveValue or HumanMoveValue, which call each other, place a move on the shared
 * Board and take it back before returning. At the horizon BAN::Evaluate scores the position from
 * the computer's side. SetUpEmpty has to run first, because the search reads Board, RowCount,
 * ColCount and Level as globals.
 */
#include "reference_engine.h"

#include <climits>
#include <stdexcept>

namespace reference {

BAN* Board = nullptr;
// RowCount and ColCount must match the dimensions of Board: ListMoves and Evaluate index its cells
// through them, not through rows and cols.
int RowCount = 0;
int ColCount = 0;
int Level = 0;
std::uint64_t Evaluations = 0;

// ---------------------------------------------------------------- the board

BAN::BAN(int rows_, int cols_) {
    if (rows_ < 0 || cols_ < 0) throw std::invalid_argument("negative board dimension");
    cells = new int[rows_ * cols_];
    // A domino covers two cells, so neither log can outgrow one entry per cell.
    humanMoves = new MovePair[rows_ * cols_];
    computerMoves = new MovePair[rows_ * cols_];
    rows = rows_;
    cols = cols_;
    humanCount = 0;
    computerCount = 0;
    for (int i = 0; i < rows * cols; i++) cells[i] = 0;
}

BAN::~BAN() {
    delete[] cells;
    delete[] humanMoves;
    delete[] computerMoves;
}

// Every check comes before the first write, so a refused move leaves cells and logs as they were.
// Sorting a and b first lets one lower and one upper bound cover both cells. On a board without
// columns the upper bound already rejects, so b % cols never divides by zero.
bool BAN::Place(int a, int b, int player) {
    if (player != PLAYER_COMPUTER && player != PLAYER_HUMAN) return false;
    if (a > b) {
        int t = a;
        a = b;
        b = t;
    }
    if (a < 0) return false;
    if (b >= rows * cols) return false;
    if (cells[a] != 0) return false;
    if (cells[b] != 0) return false;
    if (player == PLAYER_COMPUTER) {
        if (b != a + 1) return false;
        if (b % cols == 0) return false;  // b would begin the next row
    } else {
        if (b != a + cols) return false;
    }
    cells[b] = player;
    cells[a] = player;
    if (player == PLAYER_COMPUTER) {
        computerMoves[computerCount].first = a;
        computerMoves[computerCount].second = b;
        computerCount++;
    } else {
        humanMoves[humanCount].first = a;
        humanMoves[humanCount].second = b;
        humanCount++;
    }
    return true;
}

// Matching cells are not enough, as they may belong to two dominoes: with computer pairs at 0 and
// 2, cells 1 and 2 both hold 1 but are no pair. The log decides, and a pair missing from it is
// refused.
bool BAN::Remove(int a, int b, int player) {
    if (player != PLAYER_COMPUTER && player != PLAYER_HUMAN) return false;
    if (a > b) {
        int t = a;
        a = b;
        b = t;
    }
    if (a < 0) return false;
    if (b >= rows * cols) return false;
    if (cells[a] != player) return false;
    if (cells[b] != player) return false;
    MovePair* log;
    int* count;
    if (player == PLAYER_COMPUTER) {
        log = computerMoves;
        count = &computerCount;
    } else {
        log = humanMoves;
        count = &humanCount;
    }
    int found = -1;
    for (int i = 0; i < *count; i++) {
        if (log[i].first == a && log[i].second == b) {
            found = i;
            break;
        }
    }
    if (found < 0) return false;
    cells[b] = 0;
    cells[a] = 0;
    // Closing the gap keeps the log in playing order. The search takes back its newest move, so
    // there is nothing to shift and the log ends up as it was.
    for (int i = found + 1; i < *count; i++) log[i - 1] = log[i];
    *count = *count - 1;
    return true;
}

static void CopyPosition(const BAN& from, BAN& to) {
    for (int i = 0; i < RowCount * ColCount; i++) to.cells[i] = from.cells[i];
    to.computerCount = from.computerCount;
    for (int i = 0; i < from.computerCount; i++) to.computerMoves[i] = from.computerMoves[i];
    to.humanCount = from.humanCount;
    for (int i = 0; i < from.humanCount; i++) to.humanMoves[i] = from.humanMoves[i];
}

// Packs each side's dominoes greedily into a scratch copy, leaving this board alone, and lets
// Place refuse pairs that wrap or run off the board. A free run of n cells takes n / 2 dominoes,
// rounded down. An empty 3x4 board gives 3 * 2 = 6 across and 4 * 1 = 4 down, so the result is 2.
int BAN::Evaluate() {
    BAN s(RowCount, ColCount);
    CopyPosition(*this, s);
    int h = 0;
    for (int i = 0; i < RowCount * ColCount; i++) {
        if (s.Place(i, i + 1, PLAYER_COMPUTER)) h++;
    }
    // The first pass has filled the scratch cells. Without a fresh copy the human's count would
    // find them occupied.
    CopyPosition(*this, s);
    int v = 0;
    for (int j = 0; j < RowCount * ColCount; j++) {
        if (s.Place(j, j + ColCount, PLAYER_HUMAN)) v++;
    }
    return h - v;
}

// ------------------------------------------------------------ move listing

int ListMoves(int* out, int player) {
    // Only the left or upper cell of each pair is written, in row-major order. The scored lines
    // and the tie list inherit that order.
    int count = 0;
    if (player == PLAYER_COMPUTER) {
        for (int r = 0; r < RowCount; r++) {
            for (int k = 0; k < ColCount - 1; k++) {
                int i = r * ColCount + k;
                if (Board->cells[i] == 0 && Board->cells[i + 1] == 0) {
                    out[count] = i;
                    count++;
                }
            }
        }
    } else {
        for (int r = 0; r < RowCount - 1; r++) {
            for (int k = 0; k < ColCount; k++) {
                int i = r * ColCount + k;
                if (Board->cells[i] == 0 && Board->cells[(r + 1) * ColCount + k] == 0) {
                    out[count] = i;
                    count++;
                }
            }
        }
    }
    return count;
}

// --------------------------------------------------------------- look-ahead

// One ply deeper. A negative depth only moves away from the horizon; the
// lowest int stays where it is instead of wrapping round to a positive one.
static int Deeper(int depth) { return depth == INT_MIN ? depth : depth - 1; }

// Lets the human's replies lower beta. With no reply, beta comes back unchanged: 1000 from the
// root window, a win for the computer. Level 1 evaluates after one reply, while a negative depth
// never meets 0 and plays on until a side is stuck.
int ComputerMoveValue(int cell, int alpha, int beta, int depth) {
    Board->Place(cell, cell + 1, PLAYER_COMPUTER);
    if (depth == 0) {
        int v = Board->Evaluate();
        Evaluations++;
        Board->Remove(cell, cell + 1, PLAYER_COMPUTER);
        return v;
    }
    int* list = new int[RowCount * ColCount];
    int n = ListMoves(list, PLAYER_HUMAN);
    for (int i = 0; i < n; i++) {
        int v = HumanMoveValue(list[i], alpha, beta, Deeper(depth));
        if (v < beta) beta = v;
        // The remaining replies could only lower beta further, so they are skipped. This exit must
        // take the move back too, since the caller goes on with the same Board.
        if (alpha >= beta) {
            Board->Remove(cell, cell + 1, PLAYER_COMPUTER);
            delete[] list;
            return alpha;
        }
    }
    Board->Remove(cell, cell + 1, PLAYER_COMPUTER);
    delete[] list;
    return beta;
}

// Mirror image of ComputerMoveValue: replies raise alpha, and a stuck computer leaves it
// unchanged, -1000 from the root.
int HumanMoveValue(int cell, int alpha, int beta, int depth) {
    Board->Place(cell, cell + ColCount, PLAYER_HUMAN);
    if (depth == 0) {
        int v = Board->Evaluate();
        Evaluations++;
        Board->Remove(cell, cell + ColCount, PLAYER_HUMAN);
        return v;
    }
    int* list = new int[RowCount * ColCount];
    int n = ListMoves(list, PLAYER_COMPUTER);
    for (int i = 0; i < n; i++) {
        int v = ComputerMoveValue(list[i], alpha, beta, Deeper(depth));
        if (v > alpha) alpha = v;
        if (alpha >= beta) {
            Board->Remove(cell, cell + ColCount, PLAYER_HUMAN);
            delete[] list;
            return beta;
        }
    }
    Board->Remove(cell, cell + ColCount, PLAYER_HUMAN);
    delete[] list;
    return alpha;
}

// ---------------------------------------------------------------- generator

static std::uint64_t state = kStartRandomState;

// The unsigned state wraps modulo 2^64. Bits 32 to 62 form the result, so it is never negative.
int Random31() {
    state = state * 0x0000015A00004E35ULL + 1;
    return static_cast<int>((state >> 32) & 0x7FFFFFFF);
}

int RandomIndex(int n) {
    if (n == 0) return 0;
    return Random31() % n;
}

std::uint64_t RandomState() { return state; }
void SetRandomState(std::uint64_t s) { state = s; }

// ----------------------------------------------------------- turn and hint

std::string ScoredLine(int cell, int value) { return std::to_string(cell) + " :" + std::to_string(value); }

int ComputerTurn(std::vector<std::string>& lines) {
    int* list = new int[RowCount * ColCount];
    int n = ListMoves(list, PLAYER_COMPUTER);
    if (n == 0) {
        delete[] list;
        return -1;
    }
    int* values = new int[RowCount * ColCount];
    int* ties = new int[RowCount * ColCount];
    for (int i = 0; i < n; i++) {
        // Each candidate gets the full window, not one narrowed by earlier values, which could
        // return a mere bound and create false ties.
        values[i] = ComputerMoveValue(list[i], -1000, 1000, Level);
        lines.push_back(ScoredLine(list[i], values[i]));
    }
    // Starting at -1000 lets lost moves join the tie through the equality branch. With values -1,
    // 1000, -1 the list holds the first cell, then restarts with the second, and k stays 1.
    int best = -1000;
    int k = 0;
    for (int i = 0; i < n; i++) {
        if (values[i] == best) {
            ties[k] = list[i];
            k++;
        } else if (values[i] > best) {
            best = values[i];
            ties[0] = list[i];
            k = 1;
        }
    }
    if (k == 0) {
        // Every value lies below -1000 (level 0 on a huge board): the moves
        // with the largest value tie instead.
        best = values[0];
        for (int i = 1; i < n; i++) {
            if (values[i] > best) best = values[i];
        }
        for (int i = 0; i < n; i++) {
            if (values[i] == best) {
                ties[k] = list[i];
                k++;
            }
        }
    }
    // A number is drawn even when k is 1, so a turn with a move advances the generator exactly
    // once.
    int chosen = ties[RandomIndex(k)];
    Board->Place(chosen, chosen + 1, PLAYER_COMPUTER);
    delete[] list;
    delete[] values;
    delete[] ties;
    return chosen;
}

void HintScores(std::vector<std::string>& lines) {
    int* list = new int[RowCount * ColCount];
    int n = ListMoves(list, PLAYER_HUMAN);
    for (int i = 0; i < n; i++) {
        // The value is from the computer's side; negating it below makes a larger hint better for
        // the human.
        int v = HumanMoveValue(list[i], -1000, 1000, Level);
        lines.push_back(ScoredLine(list[i], -v));
    }
    delete[] list;
}

// ------------------------------------------------------------------ driver

void SetUpEmpty(int rows, int cols, int level) {
    delete Board;
    // The BAN constructor throws on a negative dimension. With Board cleared first, a later delete
    // meets null and not a freed board.
    Board = nullptr;
    Board = new BAN(rows, cols);
    RowCount = rows;
    ColCount = cols;
    Level = level;
}

static std::uint64_t ValueMoves(int player, std::vector<int>* values) {
    // Evaluations is a running total, so the count for this call is the difference.
    std::uint64_t before = Evaluations;
    int* list = new int[RowCount * ColCount];
    int n = ListMoves(list, player);
    if (values) values->clear();
    for (int i = 0; i < n; i++) {
        int v = player == PLAYER_COMPUTER ? ComputerMoveValue(list[i], -1000, 1000, Level)
                                          : HumanMoveValue(list[i], -1000, 1000, Level);
        if (values) values->push_back(v);
    }
    delete[] list;
    return Evaluations - before;
}

std::uint64_t ValueComputerMoves(std::vector<int>* values) { return ValueMoves(PLAYER_COMPUTER, values); }
std::uint64_t ValueHumanMoves(std::vector<int>* values) { return ValueMoves(PLAYER_HUMAN, values); }

}  // namespace reference
