// Shared helpers of the engine tests: boards set up on both engines at once,
// snapshots of a board, a compact text picture, and one table of entry points
// per engine so that a test of a behaviour can run on the fast engine and on
// the reference alike.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ban.h"
#include "reference_engine.h"

// Everything a caller can observe of a board: cells, the valid log entries in
// order (counts included, as the logs' sizes) and the dimensions.
struct Snapshot {
    int rows = 0;
    int cols = 0;
    std::vector<int> cells;
    std::vector<std::pair<int, int>> computerMoves;
    std::vector<std::pair<int, int>> humanMoves;
    bool operator==(const Snapshot&) const = default;
};

template <class Board>
Snapshot Snap(const Board& b) {
    Snapshot s;
    s.rows = b.rows;
    s.cols = b.cols;
    for (int i = 0; i < b.rows * b.cols; i++) s.cells.push_back(b.cells[i]);
    for (int i = 0; i < b.computerCount; i++)
        s.computerMoves.emplace_back(b.computerMoves[i].first, b.computerMoves[i].second);
    for (int i = 0; i < b.humanCount; i++) s.humanMoves.emplace_back(b.humanMoves[i].first, b.humanMoves[i].second);
    return s;
}

// "3x4, moves: h0 v6 h9" then one line per row: '.' empty, 'h' computer, 'v' human.
// The move list, in log order, replays the position exactly.
std::string Picture(const Snapshot& s);
std::string MoveText(const Snapshot& s);

// Parses "h0 v6 h9" (computer pair at 0, human pair at 6, ...).
std::vector<std::pair<int, int>> ParseMoves(const std::string& text);  // (cell, player)

// Sets the globals of both engines to fresh empty rows x cols boards and the
// level, and releases both boards again on destruction.
class TwinGame {
public:
    TwinGame(int rows, int cols, int level);
    ~TwinGame();
    TwinGame(const TwinGame&) = delete;
    TwinGame& operator=(const TwinGame&) = delete;

    // Places one move on both boards; true only if both accept it.
    bool Play(int cell, int player);
    // Places "h0 v6 ..." on both boards; true only if every move is accepted.
    bool Play(const std::string& moves);
    void SetLevel(int level);

    Snapshot FastSnap() const;
    Snapshot RefSnap() const;
    int rows, cols;
};

// The entry points of one engine, over that engine's own globals.
struct Engine {
    const char* name;
    void (*setUp)(int rows, int cols, int level);  // fresh empty board
    void (*tearDown)();
    bool (*place)(int a, int b, int player);
    bool (*remove)(int a, int b, int player);
    int (*listMoves)(int* out, int player);
    int (*evaluate)();
    int (*computerMoveValue)(int cell, int alpha, int beta, int depth);
    int (*humanMoveValue)(int cell, int alpha, int beta, int depth);
    std::uint64_t (*evaluations)();
    int (*computerTurn)(std::vector<std::string>& lines);
    void (*hintScores)(std::vector<std::string>& lines);
    int (*random31)();
    int (*randomIndex)(int n);
    std::uint64_t (*randomState)();
    void (*setRandomState)(std::uint64_t);
    Snapshot (*snapshot)();

    // Convenience on top of the table.
    bool PlayMoves(const std::string& moves) const;
    std::vector<int> List(int player) const;
};

extern const Engine kFastEngine;
extern const Engine kReferenceEngine;

// Prints the engine's name for a test parameter, and in test names.
inline void PrintTo(const Engine* engine, std::ostream* os) { *os << engine->name; }

struct EngineName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return info.param->name;
    }
};

// The generator state at start-up: what seeding with 1 leaves behind.
inline constexpr std::uint64_t kStartState = 0x015A4E36;

// The fast engine's generator state as the test program found it in main().
extern std::uint64_t g_fastStateAtStart;
extern std::uint64_t g_referenceStateAtStart;

// A random sequence of up to `count` legal moves on an empty rows x cols board,
// each by a side drawn at random ("h3 v7 ..."); stops early when neither side
// can move. Chooses uniformly among the chosen side's legal pairs.
std::string RandomMoves(std::mt19937& rng, int rows, int cols, int count);

// Independent expectations used to check both engines.
int PackingScore(const Snapshot& s);  // sum of floor(run / 2) over rows minus over columns
