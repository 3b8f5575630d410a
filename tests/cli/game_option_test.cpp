// --game: turn, hint and solve on a saved game answer as on the same position
// typed with --size, --level and --moves; a bad file is one line naming it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../case_name.h"
#include "cli_run.h"
#include "game_file.h"

namespace tileblock::cli::testing {
namespace {

// Writes game files into a directory of its own, removed after the test.
class GameOption : public ::testing::Test {
protected:
    void SetUp() override {
        // Named by process id, so test processes running at the same time do not overwrite each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("tileblock_game_option_test_" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Returns the full path, ready for --game. Binary mode keeps the bytes exactly as given, and a
    // second call with the same name replaces the first file.
    std::string Write(const std::string& bytes, const std::string& name = "game.tileblock") const {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Goes through FormatGameFile, so the tests read files in the form the program's own formatter
    // gives them.
    std::string Save(const GameRecord& game) const { return Write(FormatGameFile(game)); }

    std::filesystem::path dir_;
};

// One position stated twice: size, level and moves as typed on the command line, and the same as a
// GameRecord. The two must agree, or the comparison below fails for a reason that has nothing to
// do with --game.
struct Position {
    const char* name;
    std::string size;
    int level;
    std::string moves;
    GameRecord game;
};

// GameOption already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class GameOptionPositions : public GameOption, public ::testing::WithParamInterface<Position> {};

TEST_P(GameOptionPositions, AnswersAsTheSamePositionTypedOut) {
    const Position& p = GetParam();
    const std::string path = Save(p.game);
    const std::string level = std::to_string(p.level);
    for (const char* command : {"solve", "turn", "hint"}) {
        std::vector<std::string> typed = {command, "--size", p.size, "--moves", p.moves};
        // The level is typed out only for turn and hint; solve is compared without one, although
        // the game file still holds a level.
        if (std::string(command) != "solve") typed.insert(typed.end(), {"--level", level});
        const CliResult expected = RunTool(typed);
        const CliResult fromFile = RunTool({command, "--game", path});
        // Stops here if the typed command fails, since two equal failures would otherwise pass as
        // equal answers.
        ASSERT_EQ(expected.status, 0) << command << expected.err;
        EXPECT_EQ(fromFile.status, 0) << command << fromFile.err;
        EXPECT_EQ(fromFile.out, expected.out) << command;
        EXPECT_EQ(fromFile.err, "") << command;
    }
}

// Short names that keep each record in the table below on one line.
constexpr Side C = Side::Computer;
constexpr Side H = Side::Human;

// In the move lists h is the computer's horizontal pair and v the human's vertical one, each named
// by its left or top cell. MidGame on 5x5, for example: v2 covers 2 and 7, h10 covers 10 and 11,
// v8 covers 8 and 13, h20 covers 20 and 21. The record's fourth value is the side that moved
// first, which is why TwoMoves has C and MidGame has H.
INSTANTIATE_TEST_SUITE_P(
    Games, GameOptionPositions,
    ::testing::Values(Position{"EmptyBoard", "4x4", 2, "", {4, 4, 2, H, {}}},
                      Position{"TwoMoves", "2x3", 1, "h0 v2", {2, 3, 1, C, {{C, 0}, {H, 2}}}},
                      Position{"MidGame", "5x5", 3, "v2 h10 v8 h20", {5, 5, 3, H, {{H, 2}, {C, 10}, {H, 8}, {C, 20}}}},
                      Position{"SolvedLevel", "4x5", -1, "v0 h2 v9", {4, 5, -1, H, {{H, 0}, {C, 2}, {H, 9}}}},
                      Position{"NoMoveLeft", "2x2", 3, "h0", {2, 2, 3, C, {{C, 0}}}}),
    CaseName());

TEST_F(GameOption, AnExplicitLevelOverridesTheFiles) {
    // On the empty 2x3 board level 1 and level 2 value the human's moves apart.
    const std::string path = Save({2, 3, 1, H, {}});
    const std::string atLevelTwo = RunTool({"hint", "--size", "2x3", "--level", "2"}).out;
    // Checks the premise first: level 1 gives -1, 1000, -1 and level 2 gives -1000, 1000, -1000.
    // Were they equal, the checks below would pass even with the override ignored.
    ASSERT_NE(atLevelTwo, RunTool({"hint", "--game", path}).out);
    // The override holds with --level after --game and, on the next line, before it and in the
    // inline form.
    EXPECT_EQ(RunTool({"hint", "--game", path, "--level", "2"}).out, atLevelTwo);
    EXPECT_EQ(RunTool({"hint", "--level=2", "--game=" + path}).out, atLevelTwo);
}

TEST_F(GameOption, SolveKeepsItsOtherOptions) {
    // On 2x3, h0 covers cells 0 and 1 and v2 covers 2 and 5. Only 3 and 4 stay free, a horizontal
    // pair, so the human to move is stuck and the computer wins.
    const std::string path = Save({2, 3, 1, C, {{C, 0}, {H, 2}}});
    const CliResult r = RunTool({"solve", "--game", path, "--to-move", "human", "--stats"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "human to move: computer wins\n");
    // Only the start is compared, because the measured time differs from run to run.
    EXPECT_EQ(r.err.rfind("time: ", 0), 0u) << r.err;
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;  // "FILE" stands for a sound game file
    std::string err;
};

class GameOptionRefusals : public GameOption, public ::testing::WithParamInterface<Refusal> {};

TEST_P(GameOptionRefusals, SaysWhyOnOneLineWithStatusTwo) {
    // The file itself is sound, so a refusal can come only from the options.
    const std::string path = Save({5, 5, 3, H, {}});
    std::vector<std::string> args = GetParam().args;
    // The path exists only once the fixture has run, so the table holds the word FILE and it is
    // replaced here. Only a whole argument matches, not a part of one.
    for (std::string& arg : args) {
        if (arg == "FILE") arg = path;
    }
    const CliResult r = RunTool(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tileblock-cli: " + GetParam().err + "\n");
}

// SizeFirst shows that the order of the two options does not matter, and WithMoves that an empty
// --moves still counts as given.
INSTANTIATE_TEST_SUITE_P(
    Combinations, GameOptionRefusals,
    ::testing::Values(Refusal{"WithSize",
                              {"turn", "--game", "FILE", "--size", "5x5"},
                              "--size cannot be given with --game: the game file sets the board's size"},
                      Refusal{"SizeFirst",
                              {"solve", "--size", "3x3", "--game", "FILE"},
                              "--size cannot be given with --game: the game file sets the board's size"},
                      Refusal{"WithMoves",
                              {"hint", "--moves", "", "--game", "FILE"},
                              "--moves cannot be given with --game: the game file holds the moves"},
                      Refusal{"InPlay", {"play", "--game", "FILE"}, "unknown option \"--game\" for play"},
                      Refusal{"WithoutValue", {"turn", "--game"}, "option \"--game\" needs a value (FILE)"}),
    CaseName());

TEST_F(GameOption, AFileProblemNamesTheFileAndTheLine) {
    // Here v0 covers 0 and 5 and h2 covers 2 and 3, so h1 fails on cell 2. It stands on the sixth
    // line but is the third move: moves are counted on across the moves lines.
    const std::string path = Write("TileBlock game file 1\nsize 5x5\nlevel 3\nfirst human\nmoves v0 h2\nmoves h1\n");
    const CliResult r = RunTool({"solve", "--game", path});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tileblock-cli: game file \"" + path +
                         "\", line 6: illegal move \"h1\" (move 3): cells 1 and 2 are not a free horizontal "
                         "pair on this 5x5 board\n");
}

TEST_F(GameOption, AForeignFileIsNamedAsSuch) {
    // The name has the usual extension, so it is the content that gets the file refused.
    const std::string path = Write("\x89PNG\r\n", "picture.tileblock");
    EXPECT_EQ(RunTool({"turn", "--game", path}).err,
              "tileblock-cli: game file \"" + path +
                  "\", line 1: not a TileBlock game: the first line is not \"TileBlock game file 1\"\n");
}

TEST_F(GameOption, AMissingFileSaysSo) {
    const std::string path = (dir_ / "nowhere.tileblock").string();
    const CliResult r = RunTool({"hint", "--game", path});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tileblock-cli: game file \"" + path + "\": cannot open the file: No such file or directory\n");
}

TEST_F(GameOption, ABadLevelIsReportedBeforeTheFileIsRead) {
    // Both the level and the path are bad, so the message shows which is checked first: it must
    // quote the level and leave the file out.
    const CliResult r = RunTool({"turn", "--level", "x", "--game", (dir_ / "nowhere").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("\"x\""), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("nowhere"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tileblock::cli::testing
