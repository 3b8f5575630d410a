// turn and hint: exact output for known positions, the move list, --draws and --stats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "case_name.h"
#include "cli_run.h"
#include "random.h"

namespace tileblock::cli::testing {
namespace {

// Scored lines "cell :value" for the listed cells.
std::vector<std::string> Scored(const std::vector<int>& cells, const std::vector<int>& values) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        lines.push_back(std::to_string(cells[i]) + " :" + std::to_string(values[i]));
    }
    return lines;
}

// The computer's twenty candidates on the empty 5x5 board at level 3: rows 0, 2
// and 4 are worth -2, rows 1 and 3 are worth 0.
std::vector<std::string> DefaultTurnLines() {
    std::vector<std::string> lines;
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 4; ++col) {
            lines.push_back(std::to_string(row * 5 + col) + " :" + (row % 2 == 1 ? "0" : "-2"));
        }
    }
    return lines;
}

// The human's twenty candidates on the empty 5x5 board at level 3: columns 1
// and 3 are worth 0, the others -2.
std::vector<std::string> DefaultHintLines() {
    std::vector<std::string> lines;
    for (int cell = 0; cell < 20; ++cell) {
        lines.push_back(std::to_string(cell) + " :" + (cell % 5 % 2 == 1 ? "0" : "-2"));
    }
    return lines;
}

std::string WithMove(std::vector<std::string> lines, const std::string& move) {
    lines.push_back("move: " + move);
    return Text(lines);
}

struct GoodCase {
    const char* name;
    std::vector<std::string> args;
    std::string out;
};
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class GoodCommand : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommand, PrintsExactlyTheExpectedLines) {
    const GoodCase& c = GetParam();
    const CliResult r = RunTool(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Turn, GoodCommand,
    ::testing::Values(
        // The eight candidates worth 0 tie; the first draw picks the sixth, cell 16.
        GoodCase{"Default5x5", {"turn"}, WithMove(DefaultTurnLines(), "16")},
        GoodCase{"ExplicitDefaults",
                 {"turn", "--size", "5x5", "--level", "3", "--draws", "0", "--moves", ""},
                 WithMove(DefaultTurnLines(), "16")},
        GoodCase{"InlineValues", {"turn", "--size=5x5", "--level=3"}, WithMove(DefaultTurnLines(), "16")},
        // Either move leaves the human nothing; the first draw picks index 1 of 2.
        GoodCase{"TwoByTwoLevel1", {"turn", "--size", "2x2", "--level", "1"}, Text({"0 :1000", "2 :1000", "move: 2"})},
        GoodCase{"TwoByTwoLevel0", {"turn", "--size", "2x2", "--level", "0"}, Text({"0 :1", "2 :1", "move: 2"})},
        // Only the middle row wins; one draw still happens and gives index 0.
        GoodCase{"ThreeByTwoLevel1",
                 {"turn", "--size", "3x2", "--level", "1"},
                 Text({"0 :-1", "2 :1000", "4 :-1", "move: 2"})},
        // A negative level solves the game: every opening of 2x3 wins.
        GoodCase{"TwoByThreeSolved",
                 {"turn", "--size", "2x3", "--level", "-1"},
                 Text({"0 :1000", "1 :1000", "3 :1000", "4 :1000", "move: 1"})},
        GoodCase{
            "SizeWithCapitalX", {"turn", "--size", "2X2", "--level", "+1"}, Text({"0 :1000", "2 :1000", "move: 2"})},
        GoodCase{"OneColumnHasNoMove", {"turn", "--size", "5x1"}, Text({"move: none"})},
        GoodCase{"OneByOne", {"turn", "--size", "1x1"}, Text({"move: none"})},
        // After the computer's h0 on 2x2 only the bottom row is left.
        GoodCase{"AfterComputerMove", {"turn", "--size", "2x2", "--moves", "h0"}, Text({"2 :1000", "move: 2"})},
        GoodCase{"AfterHumanMove", {"turn", "--size", "2x2", "--moves", "v0"}, Text({"move: none"})},
        // The extreme 32-bit levels are accepted and behave as solving the game.
        GoodCase{
            "LevelIntMax", {"turn", "--size", "2x2", "--level", "2147483647"}, Text({"0 :1000", "2 :1000", "move: 2"})},
        GoodCase{"LevelIntMin",
                 {"turn", "--size", "2x3", "--level", "-2147483648"},
                 Text({"0 :1000", "1 :1000", "3 :1000", "4 :1000", "move: 1"})},
        // Draw count 2^64 - 1: the full-period generator comes back to its
        // seeded state, whose high word is 0, so the draw is 0 and so is the index.
        GoodCase{"DrawsMaximum",
                 {"turn", "--size", "2x2", "--level", "1", "--draws", "18446744073709551615"},
                 Text({"0 :1000", "2 :1000", "move: 0"})}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Hint, GoodCommand,
    ::testing::Values(
        GoodCase{"Default5x5", {"hint"}, Text(DefaultHintLines())},
        GoodCase{"TwoByThreeLevel1", {"hint", "--size", "2x3", "--level", "1"}, Text({"0 :-1", "1 :1000", "2 :-1"})},
        GoodCase{
            "TwoByThreeLevel2", {"hint", "--size", "2x3", "--level", "2"}, Text({"0 :-1000", "1 :1000", "2 :-1000"})},
        // Level 0 lists raw evaluations, negated to the human's side.
        GoodCase{"TwoByThreeLevel0", {"hint", "--size", "2x3", "--level", "0"}, Text({"0 :0", "1 :2", "2 :0"})},
        GoodCase{"OneRowHasNoMove", {"hint", "--size", "1x5"}, ""},
        GoodCase{"CoveredBoardHasNoMove", {"hint", "--size", "2x2", "--moves", "h0"}, ""},
        // Computer's (0,1) and human's (2,7) on 5x5: the human's moves are
        // 3, 4, 5, 6, 8, 9 and 10 to 19, each valued by the packing counts
        // (for 10: cells 10 and 15 split column 0, which loses both of its
        // vertical pairs while every row keeps its pairs, so -2 for the human).
        GoodCase{"AfterMoves",
                 {"hint", "--size", "5x5", "--level", "0", "--moves", "h0 v2"},
                 Text(Scored({3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
                             {1, 1, 0, 1, 1, 0, -2, 0, -1, 1, -1, -1, 1, -1, 1, -1}))}),
    CaseName());

TEST(MoveList, SpacesCommasAndRepeatedSeparatorsGiveTheSameBoard) {
    const std::string expected = RunTool({"hint", "--size", "4x4", "--level", "1", "--moves", "h0,v2 h9"}).out;
    ASSERT_FALSE(expected.empty());
    for (const char* list : {"h0 v2 h9", "h0,v2,h9", " ,h0,, v2\th9 , ", "h00,v02,h009"}) {
        const CliResult r = RunTool({"hint", "--size", "4x4", "--level", "1", "--moves", list});
        EXPECT_EQ(r.status, 0) << list;
        EXPECT_EQ(r.out, expected) << list;
    }
    // Without the moves the position, and so the hint, differs.
    EXPECT_NE(RunTool({"hint", "--size", "4x4", "--level", "1"}).out, expected);
}

TEST(MoveList, LastOccurrenceOfAnOptionWins) {
    EXPECT_EQ(RunTool({"turn", "--size", "9x9", "--size", "2x2", "--moves", "v0", "--moves", "h0"}).out,
              Text({"2 :1000", "move: 2"}));
}

TEST(Stats, CountsThePositionsValuedAtTheHorizon) {
    struct Case {
        std::vector<std::string> args;
        std::string evaluated;
    };
    const std::vector<Case> cases = {
        {{"turn", "--stats"}, "7711"},
        {{"hint", "--stats"}, "7532"},
        {{"turn", "--size", "2x2", "--level", "0", "--stats"}, "2"},   // one per root move
        {{"turn", "--size", "5x1", "--stats"}, "0"},                   // no move at all
        {{"hint", "--size", "2x3", "--level", "-1", "--stats"}, "0"},  // solved, never evaluated
    };
    for (const Case& c : cases) {
        const CliResult r = RunTool(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "evaluated: " + c.evaluated + "\n") << c.args[0];
        // The figures on stdout are the same as without --stats.
        std::vector<std::string> plain = c.args;
        plain.erase(std::find(plain.begin(), plain.end(), "--stats"));
        EXPECT_EQ(r.out, RunTool(plain).out);
    }
}

TEST(Stats, EachCommandCountsOnlyItsOwnSearch) {
    // Repeated runs in one process report the same figure, not a running total.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RunTool({"hint", "--stats"}).err, "evaluated: 7532\n");
}

TEST(Draws, PickAmongTiesFollowsTheGeneratorAfterKDraws) {
    // The eight candidates worth 0 on the empty 5x5 board tie; after K draws the
    // next RandomIndex(8) decides which one is played.
    const std::vector<int> ties = {5, 6, 7, 8, 15, 16, 17, 18};
    std::vector<int> seen;
    for (std::uint64_t k = 0; k < 12; ++k) {
        SeedRandom(1);
        for (std::uint64_t i = 0; i < k; ++i) Random31();
        const int expected = ties[static_cast<std::size_t>(RandomIndex(8))];

        const CliResult r = RunTool({"turn", "--draws", std::to_string(k)});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, WithMove(DefaultTurnLines(), std::to_string(expected))) << "K=" << k;
        seen.push_back(expected);
    }
    // The draws do change the outcome.
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1);
}

TEST(Repeatability, EveryRunStartsFromTheSameState) {
    // A command leaves no trace in the engine's globals or its generator.
    const CliResult first = RunTool({"turn"});
    RunTool({"turn", "--size", "3x7", "--moves", "h0 v3", "--draws", "5"});
    RunTool({"hint", "--size", "6x6", "--level", "1"});
    EXPECT_EQ(RunTool({"turn"}).out, first.out);
}

TEST(Help, UsageGoesToStdoutWithStatusZero) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"--help"},
                                                 {"-h"},
                                                 {"help"},
                                                 {"turn", "--help"},
                                                 {"play", "--size", "3x3", "-h"}}) {
        const CliResult r = RunTool(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        for (const char* word : {"Usage:", "turn", "hint", "play", "--size RxC", "--level N", "--moves LIST",
                                 "--draws K", "--stats", "--second", "--game FILE", "--version"}) {
            EXPECT_NE(r.out.find(word), std::string::npos) << word;
        }
    }
}

TEST(Help, SaysWhatTheValuesMean) {
    std::string usage = RunTool({"--help"}).out;
    std::replace(usage.begin(), usage.end(), '\n', ' ');  // wherever the lines wrap
    EXPECT_NE(usage.find("\"cell :value\""), std::string::npos) << usage;
    EXPECT_NE(usage.find("1000 means that side forces a win"), std::string::npos) << usage;
    EXPECT_NE(usage.find("-1000 that it is forced to lose"), std::string::npos) << usage;
}

TEST(Version, PrintsTheProgramAndItsVersion) {
    const CliResult r = RunTool({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("tileblock-cli ") + TILEBLOCK_VERSION + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_NE(std::string(TILEBLOCK_VERSION), "");
}

TEST(Version, IsNoOptionOfACommand) {
    const CliResult r = RunTool({"turn", "--version"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tileblock-cli: unknown option \"--version\" for turn\n");
}

}  // namespace
}  // namespace tileblock::cli::testing
