// The game file: a game record as a short text that people can read and edit.
//
//     TileBlock game file 1
//     size 5x5
//     level 3
//     first human
//     moves v0 h2 v7
//
// docs/game-file.md describes the format in full. The reader takes any bytes and
// gives either the game or one problem naming the line at fault.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game_record.h"

namespace tileblock {

// The first line of every game file: the format's name and version.
inline constexpr std::string_view kGameFileFormatName = "TileBlock game file";
inline constexpr int kGameFileVersion = 1;

// A longer file is refused unread: the largest game (200x200 with every cell
// covered) takes about 160 KiB.
inline constexpr std::size_t kMaxGameFileBytes = std::size_t{1} << 20;

// The moves written on one "moves" line.
inline constexpr std::size_t kMovesPerLine = 20;

// The text of the record, ending in a newline. Writes what the record holds;
// a record read back by ReadGameFile is always legal.
std::string FormatGameFile(const GameRecord& game);

enum class GameFileError {
    kUnreadable,      // the file cannot be opened or read (ReadGameFileAt only)
    kTooLarge,        // over kMaxGameFileBytes
    kForeign,         // the first line does not name this format: another kind of file
    kUnknownVersion,  // this format, in a version this program does not read
    kDamaged,         // a line missing, malformed or out of place
    kBadSize,         // the size line's value is not a board this program plays
    kBadLevel,        // the level line's value is not a 32-bit whole number
    kTooManyMoves,    // more moves than the board has room for
    kIllegalMove,     // a move the board refuses at that point of the game
};

struct GameFileProblem {
    GameFileError kind = GameFileError::kDamaged;
    int line = 0;      // from 1; 0 when the file as a whole is at fault
    std::string text;  // in English, one line, without the line number

    friend bool operator==(const GameFileProblem&, const GameFileProblem&) = default;
};

// "line 3: bad level ..." or, for the file as a whole, the text alone.
std::string DescribeProblem(const GameFileProblem& problem);

// Exactly one of the two is set.
struct GameFileContents {
    std::optional<GameRecord> game;
    std::optional<GameFileProblem> problem;
};

// Reads a game file's bytes. The moves are replayed on an empty board in order,
// so a game that comes back is legal move by move; the sides need not alternate.
GameFileContents ReadGameFile(std::string_view bytes);

// Reads the file at `path` (kUnreadable when it cannot be opened or read).
GameFileContents ReadGameFileAt(const std::string& path);

}  // namespace tileblock
