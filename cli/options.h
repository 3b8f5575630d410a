// Command-line options shared by the commands, and the parsing of their values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "move_notation.h"
#include "number_text.h"

namespace tileblock::cli {

// Bits naming the options; each command says which of them it accepts.
enum OptionBit : unsigned {
    kOptSize = 1u << 0,
    kOptLevel = 1u << 1,
    kOptMoves = 1u << 2,
    kOptDraws = 1u << 3,
    kOptStats = 1u << 4,
    kOptSecond = 1u << 5,
    kOptToMove = 1u << 6,
    kOptGame = 1u << 7,
    kOptJournal = 1u << 8,
    kOptProgress = 1u << 9,
    kOptMemory = 1u << 10,
    kOptAllMoves = 1u << 11,
    kOptJobSize = 1u << 12,
    kOptThreads = 1u << 13,
};

// Which sides to move `solve` answers for.
enum class ToMove { kBoth, kComputer, kHuman };

struct Options {
    int rows = 5;
    int cols = 5;
    int level = 3;
    std::vector<MoveToken> moves;
    std::uint64_t draws = 0;
    bool stats = false;
    bool second = false;
    ToMove toMove = ToMove::kBoth;
    std::string journal;            // solve's journal file; empty for none
    bool progress = false;          // solve's progress line, also off a terminal
    std::uint64_t memoryBytes = 0;  // solve's table size; 0 picks one that suits the machine
    bool allMoves = false;          // solve names every winning move, not the first
    std::uint64_t jobSize = 0;      // positions per job of a journaled proof; 0 picks the default
    int threads = 0;                // solve's search threads in all; 0 uses every core
    std::string gamePath;           // --game: the board, level and moves come from this file
    unsigned given = 0;             // the OptionBits of the options on the command line
    bool help = false;              // --help or -h was given; nothing else is run
};

// One option as the parser and the usage text see it.
struct OptionInfo {
    std::string_view name;         // "--size"
    std::string_view valueName;    // "RxC", empty for a flag
    std::string_view description;  // one line for the usage text
    OptionBit bit;
};

// Every option, in the order the usage text lists them.
const std::vector<OptionInfo>& AllOptions();

// Parses the arguments that follow the command name. `allowed` is the command's
// set of OptionBits. Accepts "--name value" and "--name=value"; a repeated option
// keeps its last value. Throws UsageError naming the offending argument, or the
// two options that cannot go together. Reads no file: see LoadGameOption.
Options ParseOptions(const std::vector<std::string>& args, unsigned allowed, std::string_view commandName);

// With --game, reads the file and sets the board's size, the moves and, unless
// --level was given too, the level from it. Throws UsageError naming the file
// and the line at fault. Does nothing without --game.
void LoadGameOption(Options& options);

// Value parsers, each throwing UsageError that names the option, says what it
// allows and quotes `text`.
void ParseSize(std::string_view text, int& rows, int& cols);  // "RxC", 1..200 each
int ParseLevel(std::string_view text);                        // any 32-bit integer
std::uint64_t ParseDraws(std::string_view text);              // 0 .. 2^64 - 1
ToMove ParseToMove(std::string_view text);                    // "computer" or "human"
// A positive count of positions, at most 2^63.
std::uint64_t ParseJobSize(std::string_view text);
// The most threads solve is given: as many as the solver takes of a machine's
// cores when left to choose, so that no count beyond what "every core" can mean
// is accepted.
inline constexpr int kMaxSolveThreads = 64;
int ParseThreads(std::string_view text);  // 1 .. kMaxSolveThreads
// Bytes: digits with K, M, G or T (powers of 1024), e.g. "512M"; at least 1M and at
// most `physicalBytes` (the machine's memory; 0 when unknown: no upper bound but 2^63).
std::uint64_t ParseMemory(std::string_view text, std::uint64_t physicalBytes);
// Tokens separated by spaces, tabs or commas; empty tokens are skipped.
std::vector<MoveToken> ParseMoveList(std::string_view text);

}  // namespace tileblock::cli
