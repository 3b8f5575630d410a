/*
 * Writes a game record as lines of text and reads it back. Reading is a single pass: LineReader
 * hands out numbered lines, and Reader takes the header, size, level and first side in that fixed
 * order, then replays the moves on a board of its own, which needs the size first. The first
 * problem throws Stop, which ReadGameFile turns into a returned problem. Writing uses the same
 * order but does not check the record.
 */
#include "game_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "ban.h"
#include "move_notation.h"
#include "number_text.h"
#include "quoted.h"

namespace tileblock {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Header() { return std::string(kGameFileFormatName) + " " + std::to_string(kGameFileVersion); }

std::string_view SideName(Side side) { return side == Side::Computer ? "computer" : "human"; }

// The blank-separated words of a line.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while ((pos = line.find_first_not_of(kBlanks, pos)) != std::string_view::npos) {
        // The last word has no blank after it, so the search gives npos and the minimum turns that
        // into the line's end. The words are views into the input and must not outlive it.
        const std::size_t end = std::min(line.find_first_of(kBlanks, pos), line.size());
        fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

// Hands out the file's lines one by one with their numbers; a CR before the LF
// (a file saved on Windows) is not part of the line.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : rest_(bytes) {}

    bool Next(std::string_view& line) {
        if (rest_.empty()) return false;
        const std::size_t end = std::min(rest_.find('\n'), rest_.size());
        line = rest_.substr(0, end);
        // Steps over the LF if there is one. A final LF opens no extra line: "a\nb" and "a\nb\n"
        // both give two lines.
        rest_.remove_prefix(std::min(end + 1, rest_.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number_;
        return true;
    }

    // The next line that holds something other than blanks or a "#" comment.
    bool NextMeaningful(std::string_view& line) {
        while (Next(line)) {
            // Only a "#" that comes first makes a comment; a later one stays in the line. Skipped
            // lines are still counted, so the numbers in messages match the file.
            const std::size_t first = line.find_first_not_of(kBlanks);
            if (first != std::string_view::npos && line[first] != '#') return true;
        }
        return false;
    }

    int number() const { return number_; }

private:
    std::string_view rest_;
    int number_ = 0;
};

// Thrown inside the reader only, to leave it at the first problem.
struct Stop {
    GameFileProblem problem;
};

// Never returns, so callers can use the value they have just checked without a branch for the
// failure.
[[noreturn]] void Fail(GameFileError kind, int line, std::string text) { throw Stop{{kind, line, std::move(text)}}; }

class Reader {
public:
    explicit Reader(std::string_view bytes) : lines_(bytes) {}

    GameRecord Read() {
        ReadHeader();
        // Expect returns exactly two words, so index 1 exists. "size 5 x 5" has four words and
        // already fails there as kDamaged.
        const std::vector<std::string_view> size = Expect("size", "\"size RxC\"");
        if (!ReadBoardSize(size[1], game_.rows, game_.cols)) {
            Fail(GameFileError::kBadSize, lines_.number(),
                 "bad size " + Quoted(size[1]) + ": expected RxC with rows and columns from " +
                     std::to_string(kMinBoardSide) + " to " + std::to_string(kMaxBoardSide));
        }
        const std::vector<std::string_view> level = Expect("level", "\"level N\"");
        if (!ReadInt32(level[1], game_.level)) {
            Fail(GameFileError::kBadLevel, lines_.number(),
                 "bad level " + Quoted(level[1]) + ": expected a whole number from -2147483648 to 2147483647");
        }
        ReadFirst();
        ReadMoves();
        // A member is not moved from implicitly, hence the std::move. It empties the moves in
        // game_, so a Reader serves for one Read.
        return std::move(game_);
    }

private:
    void ReadHeader() {
        std::string_view line;
        // Uses Next, not NextMeaningful: the header must be the very first line, and a comment or
        // blank line above it makes the file kForeign.
        if (!lines_.Next(line)) Fail(GameFileError::kDamaged, 1, "the file is empty");
        // Some editors put this mark before UTF-8 text; left in, it would stick to the first word
        // and make the file look foreign.
        if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark) line.remove_prefix(kByteOrderMark.size());
        const std::vector<std::string_view> fields = Fields(line);
        const std::vector<std::string_view> name = Fields(kGameFileFormatName);
        // Compared word by word, so extra blanks between the words do no harm.
        if (fields.size() < name.size() || !std::equal(name.begin(), name.end(), fields.begin())) {
            Fail(GameFileError::kForeign, 1, "not a TileBlock game: the first line is not " + Quoted(Header()));
        }
        std::uint64_t version = 0;
        // The name has three words, so a good header has four. "TileBlock game file" alone or with
        // "x" after it is kDamaged, while a 2 there goes on to the version test.
        if (fields.size() != name.size() + 1 || ReadDigits(fields.back(), version) == Digits::kMalformed) {
            Fail(GameFileError::kDamaged, 1, "expected " + Quoted(Header()) + ", found " + Quoted(line));
        }
        // Tested before any further line is read, so a file in another version is reported as that
        // and not as damaged.
        if (version != kGameFileVersion) {
            Fail(GameFileError::kUnknownVersion, 1,
                 "the file is in version " + std::string(fields.back()) +
                     " of the game file format; this program reads version " + std::to_string(kGameFileVersion));
        }
    }

    // The next meaningful line, which must be `keyword` and one value; `form`
    // shows such a line in the messages.
    std::vector<std::string_view> Expect(std::string_view keyword, std::string_view form) {
        std::string_view line;
        if (!lines_.NextMeaningful(line)) {
            Fail(GameFileError::kDamaged, lines_.number() + 1,
                 "the file ends where " + std::string(form) + " should be");
        }
        std::vector<std::string_view> fields = Fields(line);
        if (fields.size() != 2 || fields[0] != keyword) {
            Fail(GameFileError::kDamaged, lines_.number(), "expected " + std::string(form) + ", found " + Quoted(line));
        }
        return fields;
    }

    void ReadFirst() {
        const std::vector<std::string_view> first = Expect("first", "\"first human\" or \"first computer\"");
        if (first[1] == SideName(Side::Human)) {
            game_.first = Side::Human;
        } else if (first[1] == SideName(Side::Computer)) {
            game_.first = Side::Computer;
        } else {
            Fail(GameFileError::kDamaged, lines_.number(),
                 "bad side " + Quoted(first[1]) + " after \"first\": expected human or computer");
        }
    }

    // Every remaining line lists moves; each is replayed as it is read, so the
    // first one the board refuses is the one named.
    void ReadMoves() {
        const auto board = std::make_unique<BAN>(game_.rows, game_.cols);
        // Each domino covers two cells, so a 5x5 board has room for 25 / 2 = 12, with one cell
        // left over.
        const std::size_t room = static_cast<std::size_t>(game_.rows) * static_cast<std::size_t>(game_.cols) / 2;
        std::string_view line;
        while (lines_.NextMeaningful(line)) {
            const std::size_t start = line.find_first_not_of(kBlanks);
            const std::string_view rest = line.substr(start);
            // With no blank after the keyword the whole rest is taken, so a bare "moves" is an
            // empty list. Several "moves" lines add up, and a file with none gives a game without
            // moves.
            const std::string_view keyword = rest.substr(0, rest.find_first_of(kBlanks));
            if (keyword != "moves") {
                Fail(GameFileError::kDamaged, lines_.number(),
                     "expected \"moves\" and a list of moves, found " + Quoted(line));
            }
            for (const std::string_view word : SplitMoveList(rest.substr(keyword.size()))) {
                ReadMove(*board, word, room);
            }
        }
    }

    void ReadMove(BAN& board, std::string_view word, std::size_t room) {
        MoveToken token;
        if (!ReadMoveWord(word, token)) {
            Fail(GameFileError::kDamaged, lines_.number(),
                 "bad move " + Quoted(word) + ": " + std::string(MoveNotationHint()));
        }
        // Tested before placing: with this many dominoes no pair is free, so the board would
        // refuse the move and the file would be reported as kIllegalMove instead.
        if (game_.moves.size() == room) {
            Fail(GameFileError::kTooManyMoves, lines_.number(),
                 "more than " + std::to_string(room) + " moves, the most a " + std::to_string(game_.rows) + "x" +
                     std::to_string(game_.cols) + " board has room for");
        }
        const Placement placement = PlaceMoveToken(board, token);
        if (placement != Placement::kPlaced) {
            // The move is not in the list yet, so its number, counted from 1, is the size plus
            // one. Whose turn it is plays no part in the check.
            Fail(GameFileError::kIllegalMove, lines_.number(),
                 "illegal move " + Quoted(word) + " (move " + std::to_string(game_.moves.size() + 1) +
                     "): " + RefusalReason(board, token, placement));
        }
        game_.moves.push_back(ToGameMove(token));
    }

    LineReader lines_;
    GameRecord game_;
};

}  // namespace

std::string FormatGameFile(const GameRecord& game) {
    std::string text = Header() + "\n";
    text += "size " + std::to_string(game.rows) + "x" + std::to_string(game.cols) + "\n";
    text += "level " + std::to_string(game.level) + "\n";
    text += "first " + std::string(SideName(game.first)) + "\n";
    // An empty game still has its "moves" line, to show where the moves go.
    for (std::size_t i = 0; i == 0 || i < game.moves.size(); i += kMovesPerLine) {
        text += "moves";
        // 45 moves make lines of 20, 20 and 5; 40 make two lines, with no empty third.
        for (std::size_t j = i; j < game.moves.size() && j < i + kMovesPerLine; ++j) {
            text += ' ';
            text += FormatMove(game.moves[j]);
        }
        text += "\n";
    }
    return text;
}

std::string DescribeProblem(const GameFileProblem& problem) {
    if (problem.line == 0) return problem.text;
    return "line " + std::to_string(problem.line) + ": " + problem.text;
}

GameFileContents ReadGameFile(std::string_view bytes) {
    if (bytes.size() > kMaxGameFileBytes) {
        return {std::nullopt, GameFileProblem{GameFileError::kTooLarge, 0,
                                              "the file is larger than " + std::to_string(kMaxGameFileBytes) +
                                                  " bytes, far more than any game needs"}};
    }
    try {
        // The reader's views point into bytes, but the record holds only its own values, so it can
        // outlive them. Exceptions other than Stop, such as a failed allocation, pass through to
        // the caller.
        return {Reader(bytes).Read(), std::nullopt};
    } catch (const Stop& stop) {
        return {std::nullopt, stop.problem};
    }
}

GameFileContents ReadGameFileAt(const std::string& path) {
    // Reads errno when called, so it must run right after the failed call, before another can
    // change it.
    const auto unreadable = [](std::string_view what) {
        return GameFileContents{std::nullopt, GameFileProblem{GameFileError::kUnreadable, 0,
                                                              std::string(what) + ": " + std::strerror(errno)}};
    };
    // Cleared so that an older error is not reported if the failing call sets none.
    errno = 0;
    // Closes the file on every return; the deleter is not run for a null pointer, so a failed open
    // closes nothing.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return unreadable("cannot open the file");
    // One byte past the limit tells a file that is too large from one that just fits.
    std::string bytes(kMaxGameFileBytes + 1, '\0');
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A short read means either the end of the file or an error, and only ferror tells them apart.
    if (std::ferror(file.get())) return unreadable("cannot read the file");
    // Cuts off the unused zero bytes; with them, every file would be one byte over the limit and
    // refused.
    bytes.resize(got);
    return ReadGameFile(bytes);
}

}  // namespace tileblock
