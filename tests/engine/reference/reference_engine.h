// The plain, unoptimised engine: every rule written out step by step, with raw
// owned arrays, a scratch board for each evaluation and a heap list for every
// search node. It is slow on purpose and easy to check by eye. The tests hold
// the fast engine to it, and the benchmark measures the fast engine against it.
//
// It shares nothing with the fast engine: its own board class, its own globals,
// its own generator and its own count of positions valued at the horizon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reference {

inline constexpr int PLAYER_COMPUTER = 1;
inline constexpr int PLAYER_HUMAN = 2;

struct MovePair {
    int first = 0;
    int second = 0;
};

class BAN {
public:
    int* cells;
    MovePair* humanMoves;
    MovePair* computerMoves;
    int humanCount;
    int computerCount;
    int rows;
    int cols;

    BAN(int rows, int cols);  // throws std::invalid_argument for a negative dimension
    ~BAN();
    BAN(const BAN&) = delete;
    BAN& operator=(const BAN&) = delete;

    bool Place(int a, int b, int player);
    bool Remove(int a, int b, int player);
    int Evaluate();  // sizes come from RowCount and ColCount
};

// The reference's own game state; the functions below read only these.
extern BAN* Board;
extern int RowCount;
extern int ColCount;
extern int Level;

// Positions valued at the horizon by ComputerMoveValue / HumanMoveValue.
extern std::uint64_t Evaluations;

int ListMoves(int* out, int player);
int ComputerMoveValue(int cell, int alpha, int beta, int depth);
int HumanMoveValue(int cell, int alpha, int beta, int depth);

std::string ScoredLine(int cell, int value);
int ComputerTurn(std::vector<std::string>& lines);
void HintScores(std::vector<std::string>& lines);

int Random31();
int RandomIndex(int n);
std::uint64_t RandomState();
void SetRandomState(std::uint64_t state);
inline constexpr std::uint64_t kStartRandomState = 0x015A4E36;  // seeding with 1

// --- A small driver for tools (the benchmark) ---------------------------

// Replaces the reference board by an empty rows x cols one and sets Level.
void SetUpEmpty(int rows, int cols, int level);

// The root loops of ComputerTurn and HintScores without their side effects:
// every candidate of that side valued with the full window at depth Level.
// Returns the number of positions valued at the horizon; `values`, if given,
// receives the root values (computer's side, not negated) in candidate order.
std::uint64_t ValueComputerMoves(std::vector<int>* values = nullptr);
std::uint64_t ValueHumanMoves(std::vector<int>* values = nullptr);

}  // namespace reference
