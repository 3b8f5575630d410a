#include "options.h"

#include <unistd.h>

#include <cctype>
#include <limits>

#include "ban.h"
#include "game_file.h"
#include "usage_error.h"

namespace tileblock::cli {

namespace {

// A game file gives the whole position; another board or other moves beside it
// would leave the user guessing which one counts.
void RefuseConflicts(unsigned given) {
    // Works from the bits alone, so a conflict is reported before the game file is opened. --level
    // is not refused here, because LoadGameOption lets it override the file.
    if ((given & kOptGame) == 0) return;
    if ((given & kOptSize) != 0) {
        throw UsageError("--size cannot be given with --game: the game file sets the board's size");
    }
    if ((given & kOptMoves) != 0) {
        throw UsageError("--moves cannot be given with --game: the game file holds the moves");
    }
}

// The machine's memory in bytes, 0 where it cannot be read.
std::uint64_t PhysicalMemoryBytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for a value it cannot tell; the test comes before the casts, which would
    // turn that into a huge number.
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

}  // namespace

// The usage text spells the bound out: a new bound is a new line of it.
static_assert(kMaxSolveThreads == 64);

const std::vector<OptionInfo>& AllOptions() {
    static const std::vector<OptionInfo> options = {
        {"--size", "RxC", "board of R rows and C columns, each 1 to 200 (default 5x5)", kOptSize},
        {"--level", "N", "look-ahead depth; a negative one plays out every line (default 3)", kOptLevel},
        {"--moves", "LIST",
         "dominoes placed first, in order: hK is the computer's on cells K and K+1, vK the "
         "human's on K and K+C (C columns); separated by spaces or commas, e.g. \"h0,v2 h12\"",
         kOptMoves},
        {"--draws", "K", "advance the random generator by K draws before the computer moves (default 0)", kOptDraws},
        {"--stats", "",
         "also print on standard error what the command cost: \"evaluated: N\" for turn and "
         "hint, N being the positions valued at the look-ahead horizon; the time and the "
         "positions searched for solve",
         kOptStats},
        {"--second", "", "the computer moves first", kOptSecond},
        {"--to-move", "SIDE", "solve for this side to move only: computer or human (default both)", kOptToMove},
        {"--all-moves", "", "name every winning move of the side to move, not only the first one found", kOptAllMoves},
        {"--memory", "SIZE",
         "the solver's table, e.g. 512M or 4G (K, M, G, T: powers of 1024; a power of two is used, the size "
         "rounded down to one; default: up to a quarter of the machine's memory, the more of it the more empty "
         "cells the board has)",
         kOptMemory},
        {"--threads", "N", "the threads the proof runs on in all, 1 to 64 (default: every core, up to 64)",
         kOptThreads},
        {"--journal", "FILE",
         "keep every settled position of the proof in FILE as it is found (and the solver's table in "
         "FILE.table until the proof is done); the same command again goes on from there",
         kOptJournal},
        {"--job-size", "N",
         "with --journal, the positions a job of the proof may search before it is opened one move "
         "deeper (default 4194304)",
         kOptJobSize},
        {"--progress", "", "show the proof's progress on standard error even when it is not a terminal", kOptProgress},
        {"--game", "FILE",
         "take the board's size, the level and the moves from a game file saved by the window "
         "(*.tileblock); an explicit --level overrides the file's, --size and --moves cannot be "
         "given with it",
         kOptGame},
    };
    return options;
}

// Every bad number says which option, what it allows, an example and what was typed.
void ParseSize(std::string_view text, int& rows, int& cols) {
    if (!ReadBoardSize(text, rows, cols)) {
        throw UsageError("--size must be RxC with rows and columns each a whole number from " +
                         std::to_string(kMinBoardSide) + " to " + std::to_string(kMaxBoardSide) + ", e.g. 5x5; got " +
                         Quoted(text));
    }
}

ToMove ParseToMove(std::string_view text) {
    if (text == "computer") return ToMove::kComputer;
    if (text == "human") return ToMove::kHuman;
    throw UsageError("--to-move must be computer or human; got " + Quoted(text));
}

std::uint64_t ParseJobSize(std::string_view text) {
    std::uint64_t value = 0;
    // Zero is refused because solve reads a job size of 0 as "not given" and falls back to its own
    // budget.
    if (ReadDigits(text, value) != Digits::kOk || value == 0 || value > (std::uint64_t{1} << 63)) {
        throw UsageError("--job-size must be a whole number of positions from 1 to 2^63, e.g. 4194304; got " +
                         Quoted(text));
    }
    return value;
}

int ParseThreads(std::string_view text) {
    std::uint64_t value = 0;
    if (ReadDigits(text, value) != Digits::kOk || value < 1 || value > kMaxSolveThreads) {
        throw UsageError("--threads must be a whole number from 1 to " + std::to_string(kMaxSolveThreads) +
                         ", e.g. 1; got " + Quoted(text));
    }
    return static_cast<int>(value);
}

// Splits off an optional unit letter in either case, reads the rest as digits and shifts. For
// "512M" the letter is at index 1 of "KMGT", so the shift is 10 * 2 = 20 and the result 512 << 20
// = 536870912 bytes. Without a letter the shift stays 0 and the number counts bytes. The result is
// at least 1M, so it never collides with the 0 that solve takes as "use the default size".
std::uint64_t ParseMemory(std::string_view text, std::uint64_t physicalBytes) {
    const std::string hint = "--memory must be a size such as 512M or 4G (K, M, G or T); got ";
    std::string_view digits = text;
    int shift = 0;
    if (!digits.empty()) {
        const auto last = static_cast<char>(std::toupper(static_cast<unsigned char>(digits.back())));
        if (const std::size_t unit = std::string_view("KMGT").find(last); unit != std::string_view::npos) {
            shift = 10 * static_cast<int>(unit + 1);
            digits.remove_suffix(1);
        }
    }
    std::uint64_t value = 0;
    const Digits read = ReadDigits(digits, value);
    if (read == Digits::kMalformed) throw UsageError(hint + Quoted(text));
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
    // Compared before shifting, since the shift itself would silently drop high bits. With T the
    // shift is 40 and the largest value 2^63 >> 40 = 8388608, so "8388608T" gets past this test
    // and "8388609T" does not.
    if (read == Digits::kTooLarge || value > (kLimit >> shift)) {
        throw UsageError("--memory " + Quoted(text) + " is too large");
    }
    const std::uint64_t bytes = value << shift;
    if (bytes < (std::uint64_t{1} << 20)) throw UsageError("--memory " + Quoted(text) + " is too small: at least 1M");
    // A physical size of 0 means it could not be read, and then this bound is skipped.
    if (physicalBytes != 0 && bytes > physicalBytes) {
        throw UsageError("--memory " + Quoted(text) + " is more than this machine's " +
                         std::to_string(physicalBytes >> 20) + "M");
    }
    return bytes;
}

int ParseLevel(std::string_view text) {
    int level = 0;
    if (!ReadInt32(text, level)) {
        throw UsageError("--level must be a whole number from -2147483648 to 2147483647, e.g. 3; got " + Quoted(text));
    }
    return level;
}

std::uint64_t ParseDraws(std::string_view text) {
    std::uint64_t value = 0;
    // Unlike --job-size, 0 is accepted here: it means no draws are skipped, which is also the
    // default.
    if (ReadDigits(text, value) != Digits::kOk) {
        throw UsageError("--draws must be a whole number from 0 to 18446744073709551615, e.g. 5; got " + Quoted(text));
    }
    return value;
}

std::vector<MoveToken> ParseMoveList(std::string_view text) {
    std::vector<MoveToken> tokens;
    // Checks only the notation of each word. Whether a domino fits cannot be told yet, as a --size
    // further along the command line may still change the board; PlaceMoves finds that out later.
    // The first bad word ends the parse.
    for (const std::string_view word : SplitMoveList(text)) {
        MoveToken token;
        if (!ReadMoveWord(word, token)) {
            throw UsageError("bad move " + Quoted(word) + " in --moves: " + std::string(MoveNotationHint()));
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Does nothing unless --game was given. Otherwise the file's contents are written over the
// defaults in `options`, so that a command sees them just as if they had been typed. A problem in
// the file becomes a UsageError, with the line number added when it is above 0.
void LoadGameOption(Options& options) {
    if ((options.given & kOptGame) == 0) return;
    const GameFileContents contents = ReadGameFileAt(options.gamePath);
    if (contents.problem) {
        const GameFileProblem& problem = *contents.problem;
        const std::string where = problem.line > 0 ? ", line " + std::to_string(problem.line) : "";
        throw UsageError("game file " + Quoted(options.gamePath) + where + ": " + problem.text);
    }
    const GameRecord& game = *contents.game;
    options.rows = game.rows;
    options.cols = game.cols;
    // Asks whether --level was typed, not whether the level differs from the default: an explicit
    // `--level 3` still beats the file.
    if ((options.given & kOptLevel) == 0) options.level = game.level;
    options.moves.clear();
    for (const GameMove& move : game.moves) {
        // The text is rebuilt in the notation of --moves because it is used later, in the message
        // for a refused move and in the journal's header.
        options.moves.push_back({FormatMove(move), move.side == Side::Computer ? PLAYER_COMPUTER : PLAYER_HUMAN,
                                 static_cast<std::uint64_t>(move.cell)});
    }
}

Options ParseOptions(const std::vector<std::string>& args, unsigned allowed, std::string_view commandName) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            throw UsageError("unexpected argument " + Quoted(arg) + " after " + std::string(commandName));
        }

        std::string_view name = arg;
        std::string_view inlineValue;
        bool hasInlineValue = false;
        if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasInlineValue = true;
        }

        const OptionInfo* info = nullptr;
        for (const OptionInfo& candidate : AllOptions()) {
            if (candidate.name == name) info = &candidate;
        }
        if (info == nullptr || (allowed & info->bit) == 0) {
            throw UsageError("unknown option " + Quoted(arg) + " for " + std::string(commandName));
        }

        const bool takesValue = !info->valueName.empty();
        if (!takesValue && hasInlineValue) {
            throw UsageError("option " + std::string(info->name) + " takes no value, got " + Quoted(arg));
        }
        std::string_view value;
        if (takesValue) {
            if (hasInlineValue) {
                value = inlineValue;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                throw UsageError("option " + Quoted(name) + " needs a value (" + std::string(info->valueName) + ")");
            }
        }

        switch (info->bit) {
            case kOptSize:
                ParseSize(value, options.rows, options.cols);
                break;
            case kOptLevel:
                options.level = ParseLevel(value);
                break;
            case kOptMoves:
                options.moves = ParseMoveList(value);
                break;
            case kOptDraws:
                options.draws = ParseDraws(value);
                break;
            case kOptStats:
                options.stats = true;
                break;
            case kOptSecond:
                options.second = true;
                break;
            case kOptToMove:
                options.toMove = ParseToMove(value);
                break;
            case kOptJournal:
                if (value.empty()) throw UsageError("option --journal needs a file name");
                options.journal = std::string(value);
                break;
            case kOptProgress:
                options.progress = true;
                break;
            case kOptMemory:
                options.memoryBytes = ParseMemory(value, PhysicalMemoryBytes());
                break;
            case kOptAllMoves:
                options.allMoves = true;
                break;
            case kOptJobSize:
                options.jobSize = ParseJobSize(value);
                break;
            case kOptThreads:
                options.threads = ParseThreads(value);
                break;
            case kOptGame:
                options.gamePath = std::string(value);
                break;
        }
        options.given |= info->bit;
    }
    RefuseConflicts(options.given);
    return options;
}

}  // namespace tileblock::cli
