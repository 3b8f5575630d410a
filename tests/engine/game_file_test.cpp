// The game file: what is written reads back as the same game, what people may do
// to a file by hand still reads, and every damaged or foreign file gives one
// problem that names its line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../case_name.h"
#include "game_file.h"
#include "move_notation.h"

namespace {

using tileblock::GameFileContents;
using tileblock::GameFileError;
using tileblock::GameMove;
using tileblock::GameRecord;
using tileblock::ReadGameFile;
using tileblock::Side;
using namespace std::string_literals;

constexpr Side C = Side::Computer;
constexpr Side H = Side::Human;

// A game whose every move is legal, of up to `count` moves: two rows at a time,
// the human covers the last column and the computer the rest of both rows.
GameRecord LongGame(int rows, int cols, std::size_t count) {
    GameRecord game{rows, cols, 4, H, {}};
    // Rows are taken in pairs, so the last row of an odd board stays empty: with 9 rows, only rows
    // 0 to 7 are used.
    for (int r = 0; r + 1 < rows; r += 2) {
        game.moves.push_back({H, r * cols + cols - 1});
        // The bound keeps both cells, c and c + 1, left of the last column, which the human's pair
        // covers. With 11 columns c runs from 0 to 8, five pairs a row; with an even width one
        // column stays free.
        for (int c = 0; c + 2 < cols; c += 2) {
            game.moves.push_back({C, r * cols + c});
            game.moves.push_back({C, (r + 1) * cols + c});
        }
    }
    // Dropping moves from the end leaves a legal game, as no move depends on a later one. A 9 x 11
    // board gives 4 * (1 + 10) = 44 moves, cut to 41; a 200 x 200 board gives 100 * (1 + 198) =
    // 19900, so a count of 20000 cuts nothing.
    if (game.moves.size() > count) game.moves.resize(count);
    return game;
}

struct RoundTripCase {
    const char* name;
    GameRecord game;
};

class GameFileRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(GameFileRoundTrip, ReadsBackTheGameItWrote) {
    const GameRecord& game = GetParam().game;
    const GameFileContents read = ReadGameFile(tileblock::FormatGameFile(game));
    // The message is evaluated only when the assertion fails, that is, when there is a problem to
    // dereference. It must stay an ASSERT, since the next line dereferences the game.
    ASSERT_FALSE(read.problem) << tileblock::DescribeProblem(*read.problem);
    EXPECT_EQ(*read.game, game);
}

// The least int is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
// The three long games cover one full line of moves, a list that wraps, and the largest board.
INSTANTIATE_TEST_SUITE_P(Games, GameFileRoundTrip,
                         testing::Values(RoundTripCase{"EmptyDefaultBoard", {5, 5, 3, H, {}}},
                                         RoundTripCase{"ComputerFirst", {5, 5, 3, C, {{C, 0}, {H, 2}, {C, 12}}}},
                                         RoundTripCase{"OneCell", {1, 1, 0, H, {}}},
                                         RoundTripCase{"NegativeLevel", {3, 7, -1, H, {{H, 6}, {C, 0}}}},
                                         RoundTripCase{"ExtremeLevel", {2, 2, -2147483647 - 1, C, {{C, 0}}}},
                                         RoundTripCase{"OneRowOfTwenty", LongGame(2, 200, 20)},
                                         RoundTripCase{"SeveralMoveLines", LongGame(9, 11, 41)},
                                         RoundTripCase{"LargestBoard", LongGame(200, 200, 20000)}),
                         CaseName());

TEST(GameFileFormat, WritesTheDocumentedText) {
    const GameRecord game{5, 5, 3, H, {{H, 0}, {C, 2}, {H, 7}}};
    // The text is compared byte for byte, so a change in spacing, order of lines or final newline
    // fails here even if the reader would still accept it.
    EXPECT_EQ(tileblock::FormatGameFile(game),
              "TileBlock game file 1\n"
              "size 5x5\n"
              "level 3\n"
              "first human\n"
              "moves v0 h2 v7\n");
    // Without moves the keyword is still written, with no blank after it.
    EXPECT_EQ(tileblock::FormatGameFile({1, 1, 0, C, {}}),
              "TileBlock game file 1\nsize 1x1\nlevel 0\nfirst computer\nmoves\n");
}

TEST(GameFileFormat, WrapsLongMoveListsAtTwentyMovesALine) {
    const std::string text = tileblock::FormatGameFile(LongGame(9, 11, 41));
    std::istringstream lines(text);
    std::vector<std::size_t> movesPerLine;
    for (std::string line; std::getline(lines, line);) {
        // Searching backwards from position 0 can only match at the start of the line, so this is
        // a test for the prefix. The split also returns the word "moves" itself, hence the minus
        // one.
        if (line.rfind("moves", 0) == 0) movesPerLine.push_back(tileblock::SplitMoveList(line).size() - 1);
    }
    // 41 moves fill two lines of 20 and leave one over.
    EXPECT_EQ(movesPerLine, (std::vector<std::size_t>{20, 20, 1})) << text;
}

TEST(GameFileFormat, LargestGameFitsWellUnderTheSizeLimit) {
    // The game has 19900 moves, close to the 20000 pairs that 40000 cells could hold at most.
    EXPECT_LT(tileblock::FormatGameFile(LongGame(200, 200, 20000)).size(), tileblock::kMaxGameFileBytes / 4);
}

// What an editor or a person may do to a file without changing the game.
struct LenientCase {
    const char* name;
    const char* text;
};

class GameFileLenient : public testing::TestWithParam<LenientCase> {};

TEST_P(GameFileLenient, ReadsTheSameGame) {
    // Every variant is compared with this one game, so a new variant must describe the same size,
    // level, side and moves.
    const GameRecord expected{5, 5, 3, H, {{H, 0}, {C, 2}, {H, 7}}};
    const GameFileContents read = ReadGameFile(GetParam().text);
    ASSERT_FALSE(read.problem) << tileblock::DescribeProblem(*read.problem);
    EXPECT_EQ(*read.game, expected);
}

// The reader is looser than the writer: it takes "5X5" for the size, "+3" for the level, and
// commas between moves. Moves lines add up in order, and one without moves adds nothing, so v0, an
// empty line and h2 v7 give three moves.
INSTANTIATE_TEST_SUITE_P(
    Variants, GameFileLenient,
    testing::Values(
        LenientCase{"WindowsLineEnds",
                    "TileBlock game file 1\r\nsize 5x5\r\nlevel 3\r\nfirst human\r\nmoves v0 h2 v7\r\n"},
        LenientCase{"ByteOrderMark",
                    "\xEF\xBB\xBFTileBlock game file 1\nsize 5x5\nlevel 3\nfirst human\nmoves v0 h2 v7\n"},
        LenientCase{"NoFinalNewline", "TileBlock game file 1\nsize 5x5\nlevel 3\nfirst human\nmoves v0 h2 v7"},
        LenientCase{"BlankLinesAndComments",
                    "TileBlock game file 1\n\n# a game\nsize 5x5\n   \nlevel 3\n\t# level\nfirst human\n\nmoves v0 h2 "
                    "v7\n\n"},
        LenientCase{"ExtraBlanks",
                    "TileBlock  game\tfile 1 \n  size\t5X5\nlevel   +3\nfirst  human \nmoves\tv0  h2 v7\t\n"},
        LenientCase{"CommasAsInMovesOption",
                    "TileBlock game file 1\nsize 5x5\nlevel 3\nfirst human\nmoves v0,h2, v7\n"},
        LenientCase{"MovesOverSeveralLines",
                    "TileBlock game file 1\nsize 5x5\nlevel 3\nfirst human\nmoves v0\nmoves\nmoves h2 v7\n"}),
    CaseName());

TEST(GameFileRead, AcceptsAGameWithoutMovesLine) {
    const GameFileContents read = ReadGameFile("TileBlock game file 1\nsize 2x3\nlevel 1\nfirst computer\n");
    ASSERT_TRUE(read.game);
    // The size is rows before columns: "2x3" is 2 rows of 3. A missing moves line means an empty
    // list, not a cut file.
    EXPECT_EQ(*read.game, (GameRecord{2, 3, 1, C, {}}));
}

TEST(GameFileRead, SidesNeedNotAlternate) {
    // As with the command line's --moves, a position may be set up freely.
    const GameFileContents read = ReadGameFile("TileBlock game file 1\nsize 5x5\nlevel 3\nfirst human\nmoves h0 h2\n");
    ASSERT_TRUE(read.game);
    // The file says "first human", yet the computer's two moves are accepted: the first side is
    // not checked against the list.
    EXPECT_EQ(read.game->moves, (std::vector<GameMove>{{C, 0}, {C, 2}}));
}

// Every way a file can be wrong, with the kind and the line it is reported at.
struct BadCase {
    const char* name;
    // A std::string and not a plain pointer, so that a text may hold NUL bytes; such cases need
    // the s suffix, without which the text would end at the first NUL.
    std::string text;
    GameFileError kind;
    // Counted from 1 with blank and comment lines included; 0 stands for a problem of the whole
    // file.
    int line;
};

class GameFileBad : public testing::TestWithParam<BadCase> {};

TEST_P(GameFileBad, GivesOneProblemNamingTheLine) {
    const BadCase& c = GetParam();
    const GameFileContents read = ReadGameFile(c.text);
    // A bad file yields no game at all, not the part read before the problem.
    ASSERT_FALSE(read.game);
    ASSERT_TRUE(read.problem);
    EXPECT_EQ(read.problem->kind, c.kind) << read.problem->text;
    EXPECT_EQ(read.problem->line, c.line) << read.problem->text;
    EXPECT_FALSE(read.problem->text.empty());
    // The text must fit on one line, whatever bytes of the file it quotes.
    EXPECT_EQ(read.problem->text.find('\n'), std::string::npos);
}

const std::string kHead = "TileBlock game file 1\nsize 5x5\nlevel 3\nfirst human\n";

INSTANTIATE_TEST_SUITE_P(
    Damaged, GameFileBad,
    testing::Values(
        BadCase{"Empty", "", GameFileError::kDamaged, 1},
        BadCase{"HeaderOnly", "TileBlock game file 1\n", GameFileError::kDamaged, 2},
        BadCase{"CutAfterSize", "TileBlock game file 1\nsize 5x5\n", GameFileError::kDamaged, 3},
        BadCase{"CutAfterComment", "TileBlock game file 1\nsize 5x5\nlevel 3\n# x\n", GameFileError::kDamaged, 5},
        BadCase{"HeaderWithoutVersion", "TileBlock game file\n", GameFileError::kDamaged, 1},
        BadCase{"HeaderWithWordVersion", "TileBlock game file one\n", GameFileError::kDamaged, 1},
        BadCase{"LinesSwapped", "TileBlock game file 1\nlevel 3\nsize 5x5\n", GameFileError::kDamaged, 2},
        BadCase{"SizeWithoutValue", "TileBlock game file 1\nsize\n", GameFileError::kDamaged, 2},
        BadCase{"SizeWithTwoValues", "TileBlock game file 1\nsize 5 5\n", GameFileError::kDamaged, 2},
        BadCase{"KeywordInCapitals", "TileBlock game file 1\nSIZE 5x5\n", GameFileError::kDamaged, 2},
        BadCase{"FirstNeither", "TileBlock game file 1\nsize 5x5\nlevel 3\nfirst me\n", GameFileError::kDamaged, 4},
        BadCase{"UnknownLine", kHead + "moves v0\nundo v0\n", GameFileError::kDamaged, 6},
        BadCase{"MovesGlued", kHead + "movesv0\n", GameFileError::kDamaged, 5},
        BadCase{"MalformedMove", kHead + "moves v0\n\nmoves h2 x7\n", GameFileError::kDamaged, 7},
        BadCase{"SignedMove", kHead + "moves h-1\n", GameFileError::kDamaged, 5},
        BadCase{"NulInKeyword", "TileBlock game file 1\nsi\0e 5x5\n"s, GameFileError::kDamaged, 2}),
    CaseName());

// The header must be the very first line: a blank line before it makes the file foreign, though
// blank lines further down are skipped. The version is judged before the rest, so the newer file
// is not reported as cut. A version of twenty digits, too large for 64 bits, still counts as a
// version number.
INSTANTIATE_TEST_SUITE_P(
    Foreign, GameFileBad,
    testing::Values(BadCase{"OtherText", "hello\n", GameFileError::kForeign, 1},
                    BadCase{"PngSignature", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, GameFileError::kForeign, 1},
                    BadCase{"LowerCaseName", "tileblock game file 1\n", GameFileError::kForeign, 1},
                    BadCase{"HeaderNotFirst", "\nTileBlock game file 1\n", GameFileError::kForeign, 1},
                    BadCase{"ListOfMoves", "v0 h2 v7\n", GameFileError::kForeign, 1},
                    BadCase{"NewerVersion", "TileBlock game file 2\nsize 5x5\n", GameFileError::kUnknownVersion, 1},
                    BadCase{"HugeVersion", "TileBlock game file 99999999999999999999\n", GameFileError::kUnknownVersion,
                            1},
                    BadCase{"VersionZero", "TileBlock game file 0\n", GameFileError::kUnknownVersion, 1}),
    CaseName());

// These lines have the right shape, a keyword with one word after it, and only the value is wrong;
// "size 5 5" with its two words is damaged instead. The limits are tight: 200 columns are read in
// the round trip and 201 refused here, and 2147483648 is one more than the largest int.
INSTANTIATE_TEST_SUITE_P(
    Values, GameFileBad,
    testing::Values(BadCase{"SizeZero", "TileBlock game file 1\nsize 0x5\n", GameFileError::kBadSize, 2},
                    BadCase{"SizeTooWide", "TileBlock game file 1\nsize 5x201\n", GameFileError::kBadSize, 2},
                    BadCase{"SizeNotANumber", "TileBlock game file 1\n\nsize fivexfive\n", GameFileError::kBadSize, 3},
                    BadCase{"SizeWithoutX", "TileBlock game file 1\nsize 25\n", GameFileError::kBadSize, 2},
                    BadCase{"SizeWithNul", "TileBlock game file 1\nsize 5x5\0\n"s, GameFileError::kBadSize, 2},
                    BadCase{"LevelWord", "TileBlock game file 1\nsize 5x5\nlevel three\n", GameFileError::kBadLevel, 3},
                    BadCase{"LevelFraction", "TileBlock game file 1\nsize 5x5\nlevel 3.5\n", GameFileError::kBadLevel,
                            3},
                    BadCase{"LevelBeyond32Bits", "TileBlock game file 1\nsize 5x5\nlevel 2147483648\n",
                            GameFileError::kBadLevel, 3}),
    CaseName());

// On 5 x 5, h4 would cover 4 and 5 in different rows, and v20 would need cell 25. A board holds at
// most half its cells in moves, so 1 x 1 allows none and 2 x 2 allows two. The third move there,
// v0, also lies on taken cells, but the count is reported first.
INSTANTIATE_TEST_SUITE_P(
    Moves, GameFileBad,
    testing::Values(BadCase{"AcrossTheRowEnd", kHead + "moves h4\n", GameFileError::kIllegalMove, 5},
                    BadCase{"BelowTheBottomRow", kHead + "moves v20\n", GameFileError::kIllegalMove, 5},
                    BadCase{"NoSuchCell", kHead + "moves v0\nmoves h25\n", GameFileError::kIllegalMove, 6},
                    BadCase{"CellBeyondAnyBoard", kHead + "moves v99999999999999999999999\n",
                            GameFileError::kIllegalMove, 5},
                    BadCase{"OnATakenCell", kHead + "moves v0 h2\n# then\nmoves h1\n", GameFileError::kIllegalMove, 7},
                    BadCase{"TwiceTheSame", kHead + "moves h0 h0\n", GameFileError::kIllegalMove, 5},
                    BadCase{"OneCellBoard", "TileBlock game file 1\nsize 1x1\nlevel 3\nfirst human\nmoves h0\n",
                            GameFileError::kTooManyMoves, 5},
                    BadCase{"MoreThanTheBoardHolds",
                            "TileBlock game file 1\nsize 2x2\nlevel 3\nfirst human\nmoves h0 h2\nmoves v0\n",
                            GameFileError::kTooManyMoves, 6}),
    CaseName());

// The filler makes the total exactly one byte more than the limit. It forms a single comment line
// after a complete head, so the size is the only thing wrong.
INSTANTIATE_TEST_SUITE_P(Size, GameFileBad,
                         testing::Values(BadCase{
                             "OneByteOverTheLimit",
                             kHead + std::string(tileblock::kMaxGameFileBytes + 1 - kHead.size(), '#'),
                             GameFileError::kTooLarge, 0}),
                         CaseName());

TEST(GameFileRead, AFileOfExactlyTheLimitIsRead) {
    std::string text = kHead + "moves v0\n#";
    // The spaces continue the comment opened by the last '#', so the padding changes nothing in
    // the game. With the case above this fixes the limit as inclusive.
    text += std::string(tileblock::kMaxGameFileBytes - text.size(), ' ');
    ASSERT_EQ(text.size(), tileblock::kMaxGameFileBytes);
    EXPECT_TRUE(ReadGameFile(text).game);
}

TEST(GameFileRead, IllegalMoveSaysWhichMoveAndWhy) {
    const GameFileContents read = ReadGameFile(kHead + "moves v0 h2\nmoves h1\n");
    ASSERT_TRUE(read.problem);
    EXPECT_EQ(tileblock::DescribeProblem(*read.problem),
              "line 6: illegal move \"h1\" (move 3): cells 1 and 2 are not a free horizontal pair on this 5x5 board");
}

TEST(GameFileRead, ProblemTextsQuoteWhatTheFileHeld) {
    // The problem is dereferenced unchecked, so this may be called only with texts that fail to
    // read.
    const auto text = [](const std::string& bytes) { return ReadGameFile(bytes).problem->text; };
    EXPECT_EQ(text("TileBlock game file 2\n"),
              "the file is in version 2 of the game file format; this program reads version 1");
    EXPECT_EQ(text("GIF89a\n"), "not a TileBlock game: the first line is not \"TileBlock game file 1\"");
    EXPECT_EQ(text("TileBlock game file 1\nsize 5x5\nlevel x\n"),
              "bad level \"x\": expected a whole number from -2147483648 to 2147483647");
    // The tab separates two words here, so only the bad word is quoted, and its control byte is
    // shown as an escape. With a third word, as in the next check, the whole line is quoted and
    // the tab itself appears as \x09.
    EXPECT_EQ(text("TileBlock game file 1\nsize 5x5\nlevel 3\nfirst\tme\x01\n"),
              "bad side \"me\\x01\" after \"first\": expected human or computer");
    EXPECT_EQ(text("TileBlock game file 1\nsize 5x5\nlevel 3\nfirst\tme too\n"),
              "expected \"first human\" or \"first computer\", found \"first\\x09me too\"");
    // Cells run from 0 to 24 here, and a number outside them gets its own wording, apart from that
    // for a pair that is not free.
    EXPECT_EQ(text(kHead + "moves v99\n"), "illegal move \"v99\" (move 1): there is no cell 99 on this 5x5 board");
}

TEST(GameFileRead, WholeFileProblemsHaveNoLineNumber) {
    const tileblock::GameFileProblem problem{GameFileError::kTooLarge, 0, "too large"};
    EXPECT_EQ(tileblock::DescribeProblem(problem), "too large");
}

class GameFileOnDisk : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's directory, which TearDown deletes with all it holds.
        dir_ = std::filesystem::temp_directory_path() /
               ("tileblock_game_file_test_" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = dir_ / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned. Binary mode keeps the bytes as given on platforms
        // that translate line ends.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path dir_;
};

TEST_F(GameFileOnDisk, ReadsASavedGame) {
    const GameRecord game{4, 6, 2, C, {{C, 0}, {H, 8}}};
    const GameFileContents read = tileblock::ReadGameFileAt(Write("game.tileblock", tileblock::FormatGameFile(game)));
    ASSERT_TRUE(read.game);
    EXPECT_EQ(*read.game, game);
}

TEST_F(GameFileOnDisk, MissingFileAndDirectoryAreUnreadable) {
    // The directory exists, unlike the first path, but must end in the same kind of problem.
    for (const std::string& path : {(dir_ / "missing.tileblock").string(), dir_.string()}) {
        const GameFileContents read = tileblock::ReadGameFileAt(path);
        ASSERT_TRUE(read.problem) << path;
        EXPECT_EQ(read.problem->kind, GameFileError::kUnreadable) << path;
        EXPECT_EQ(read.problem->line, 0);
    }
    // The part after the colon is the system's own error text, so this check depends on its
    // wording.
    EXPECT_EQ(tileblock::ReadGameFileAt((dir_ / "missing.tileblock").string()).problem->text,
              "cannot open the file: No such file or directory");
}

TEST_F(GameFileOnDisk, TooLargeFileIsRefused) {
    // The head comes on top of a filler as long as the limit, so the file is too large by the
    // length of the head.
    const std::string path = Write("big.tileblock", kHead + std::string(tileblock::kMaxGameFileBytes, '#'));
    EXPECT_EQ(tileblock::ReadGameFileAt(path).problem->kind, GameFileError::kTooLarge);
}

// The notation shared with the command line's --moves.
TEST(MoveNotation, SplitsAtSpacesTabsAndCommas) {
    // Separators in a row, or at either end, give no empty words.
    EXPECT_EQ(tileblock::SplitMoveList(" h0,,v2\th12 , "), (std::vector<std::string_view>{"h0", "v2", "h12"}));
    EXPECT_TRUE(tileblock::SplitMoveList(" ,\t").empty());
}

TEST(MoveNotation, ReadsOnlyHOrVWithDigits) {
    tileblock::MoveToken token;
    ASSERT_TRUE(tileblock::ReadMoveWord("v12", token));
    EXPECT_EQ(token.player, PLAYER_HUMAN);
    EXPECT_EQ(token.cell, 12u);
    ASSERT_TRUE(tileblock::ReadMoveWord("h99999999999999999999999", token));
    // A number too large for 64 bits becomes the largest value instead of making the word
    // malformed. That is why a file with such a cell is reported as an illegal move and not as
    // damaged.
    EXPECT_EQ(token.cell, UINT64_MAX);
    // The letter must be lower case, although the size line accepts a capital X, and no sign or
    // blank may stand before the digits.
    for (const char* bad : {"", "h", "V1", "x1", "h-1", "h+1", "h1h2", "h 1"}) {
        EXPECT_FALSE(tileblock::ReadMoveWord(bad, token)) << bad;
    }
}

TEST(MoveNotation, FormatsWhatItReads) {
    EXPECT_EQ(tileblock::FormatMove({C, 12}), "h12");
    EXPECT_EQ(tileblock::FormatMove({H, 0}), "v0");
}

}  // namespace
