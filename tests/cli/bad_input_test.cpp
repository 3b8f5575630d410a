// Bad input: one line on stderr naming the bad text, nothing on stdout, status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_run.h"

namespace tileblock::cli::testing {
namespace {

// One command line and the text its message has to name. The text is searched for together with
// its quotes, so "5" is not satisfied by a message that quotes "5x5".
struct BadCase {
    std::vector<std::string> args;
    std::string named;  // the text the message must quote
};

// gtest finds this by argument-dependent lookup and uses it to describe a failing case. The
// brackets keep an empty argument visible, as [].
void PrintTo(const BadCase& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << '[' << a << ']';
}

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, OneLineOnStderrNothingOnStdoutStatusTwo) {
    const BadCase& c = GetParam();
    const CliResult r = RunTool(c.args, "0\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // An assertion that stops the test, since back() on an empty string below would be undefined.
    ASSERT_FALSE(r.err.empty());
    // With the check that the last character is a newline, a count of one means a single complete
    // line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.back(), '\n');
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.err.rfind("tileblock-cli: ", 0), 0u) << r.err;
    // For an empty text this looks for a bare pair of quotes, so an empty argument must still be
    // shown as such.
    EXPECT_NE(r.err.find("\"" + c.named + "\""), std::string::npos) << r.err;
}

// Covers the command word, which is case-sensitive and may not be empty, and then the options.
// Where a value is missing, the option itself is named: in "--stats --draws" that is "--draws",
// the one left without a value.
INSTANTIATE_TEST_SUITE_P(
    CommandsAndOptions, BadInput,
    ::testing::Values(BadCase{{"frob"}, "frob"}, BadCase{{""}, ""}, BadCase{{"Turn"}, "Turn"},
                      BadCase{{"--size", "3x3"}, "--size"}, BadCase{{"turn", "--bogus"}, "--bogus"},
                      BadCase{{"turn", "-x"}, "-x"}, BadCase{{"turn", "extra"}, "extra"}, BadCase{{"turn", "-"}, "-"},
                      // Options that exist but not for this command.
                      BadCase{{"hint", "--draws", "3"}, "--draws"}, BadCase{{"turn", "--second"}, "--second"},
                      BadCase{{"play", "--stats"}, "--stats"}, BadCase{{"play", "--moves", "h0"}, "--moves"},
                      BadCase{{"turn", "--stats=yes"}, "--stats=yes"},
                      // Options missing their value.
                      BadCase{{"turn", "--size"}, "--size"}, BadCase{{"hint", "--level"}, "--level"},
                      BadCase{{"turn", "--moves"}, "--moves"}, BadCase{{"turn", "--stats", "--draws"}, "--draws"}));

// 0 and 201 lie just outside the range of 1 to 200, tried for both rows and columns. 4294967301 is
// 2^32 + 5, so a parser that cut it to 32 bits would accept it as 5x5; the 23-digit number does
// not fit 64 bits either. An empty value is tried in both spellings, as a separate argument and
// after the equals sign.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BadInput,
    ::testing::Values(BadCase{{"turn", "--size", "0x5"}, "0x5"}, BadCase{{"turn", "--size", "5x0"}, "5x0"},
                      BadCase{{"hint", "--size", "201x1"}, "201x1"}, BadCase{{"play", "--size", "1x201"}, "1x201"},
                      BadCase{{"turn", "--size", "5"}, "5"}, BadCase{{"turn", "--size", "5x"}, "5x"},
                      BadCase{{"turn", "--size", "x5"}, "x5"}, BadCase{{"turn", "--size", "5x5x5"}, "5x5x5"},
                      BadCase{{"turn", "--size", "-1x5"}, "-1x5"}, BadCase{{"turn", "--size", "5 x 5"}, "5 x 5"},
                      BadCase{{"turn", "--size", "5*5"}, "5*5"}, BadCase{{"turn", "--size", ""}, ""},
                      BadCase{{
                                  "turn",
                                  "--size=",
                              },
                              ""},
                      BadCase{{"turn", "--size", "4294967301x5"}, "4294967301x5"},
                      BadCase{{"turn", "--size", "99999999999999999999999x5"}, "99999999999999999999999x5"}));

// The level's limits are those of a signed 32-bit int, and 2147483648 and -2147483649 are the
// first values beyond them. Draws are unsigned 64-bit: 18446744073709551616 is 2^64, one past the
// largest. A sign is refused for draws even when it is a plus, while a level may be negative.
INSTANTIATE_TEST_SUITE_P(
    LevelsAndDraws, BadInput,
    ::testing::Values(BadCase{{"turn", "--level", "abc"}, "abc"}, BadCase{{"turn", "--level", ""}, ""},
                      BadCase{{"turn", "--level", "3.5"}, "3.5"}, BadCase{{"turn", "--level", " 3"}, " 3"},
                      BadCase{{"turn", "--level", "-"}, "-"}, BadCase{{"hint", "--level", "2147483648"}, "2147483648"},
                      BadCase{{"hint", "--level", "-2147483649"}, "-2147483649"},
                      BadCase{{"play", "--level", "99999999999999999999999"}, "99999999999999999999999"},
                      BadCase{{"turn", "--draws", "-1"}, "-1"}, BadCase{{"turn", "--draws", "+1"}, "+1"},
                      BadCase{{"turn", "--draws", "1e3"}, "1e3"}, BadCase{{"turn", "--draws", ""}, ""},
                      BadCase{{"turn", "--draws", "18446744073709551616"}, "18446744073709551616"}));

// These fail on their form alone, whatever the board: a wrong or upper-case letter, a missing or
// negative index, or two moves run together. In the last case the comma and space are accepted as
// separators, so only "hv3" is at fault.
INSTANTIATE_TEST_SUITE_P(
    MalformedMoves, BadInput,
    ::testing::Values(BadCase{{"turn", "--moves", "x0"}, "x0"}, BadCase{{"turn", "--moves", "h"}, "h"},
                      BadCase{{"hint", "--moves", "v"}, "v"}, BadCase{{"turn", "--moves", "h-1"}, "h-1"},
                      BadCase{{"turn", "--moves", "0"}, "0"}, BadCase{{"turn", "--moves", "H0"}, "H0"},
                      BadCase{{"turn", "--moves", "h1h2"}, "h1h2"}, BadCase{{"turn", "--moves", "h0;v2"}, "h0;v2"},
                      // The bad token is named even after good ones.
                      BadCase{{"turn", "--moves", "h0, v2, hv3"}, "hv3"}));

// These are well formed but do not fit the board, which is 5x5 unless a size is given, with cells
// 0 to 24 numbered row by row. An h move takes a cell and its right neighbour, a v move a cell and
// the one below: v20 would need cell 25. After h0 takes cells 0 and 1, both h0 and v1 are refused.
// A board of one row has no room for any v move, and one of a single column none for h.
INSTANTIATE_TEST_SUITE_P(
    RefusedMoves, BadInput,
    ::testing::Values(BadCase{{"turn", "--moves", "h4"}, "h4"},    // 4 and 5 are in two rows
                      BadCase{{"turn", "--moves", "v20"}, "v20"},  // below the bottom row
                      BadCase{{"turn", "--moves", "h24"}, "h24"}, BadCase{{"turn", "--moves", "h25"}, "h25"},
                      BadCase{{"turn", "--moves", "h0 h0"}, "h0"},
                      BadCase{{"hint", "--moves", "h0 v1"}, "v1"},  // cell 1 is taken
                      BadCase{{"turn", "--size", "1x5", "--moves", "v0"}, "v0"},
                      BadCase{{"turn", "--size", "5x1", "--moves", "h0"}, "h0"},
                      // Indices whose partner cell would overflow a 32-bit int.
                      BadCase{{"turn", "--moves", "h2147483647"}, "h2147483647"},
                      BadCase{{"turn", "--moves", "v2147483647"}, "v2147483647"},
                      BadCase{{"turn", "--moves", "h4294967295"}, "h4294967295"},
                      BadCase{{"turn", "--moves", "v99999999999999999999999"}, "v99999999999999999999999"}));

INSTANTIATE_TEST_SUITE_P(
    Threads, BadInput,
    ::testing::Values(BadCase{{"solve", "--threads", "0"}, "0"}, BadCase{{"solve", "--threads", "-1"}, "-1"},
                      BadCase{{"solve", "--threads", "65"}, "65"}, BadCase{{"solve", "--threads", "two"}, "two"},
                      BadCase{{"solve", "--threads", ""}, ""}, BadCase{{"solve", "--threads=1.5"}, "1.5"},
                      BadCase{{"solve", "--threads", "18446744073709551617"}, "18446744073709551617"},
                      BadCase{{"solve", "--size", "4x4", "--threads"}, "--threads"},
                      // Only solve takes it.
                      BadCase{{"turn", "--threads", "1"}, "--threads"}, BadCase{{"hint", "--threads=2"}, "--threads=2"},
                      BadCase{{"play", "--threads", "1"}, "--threads"}));

// The newline (0a) and the carriage return (0d) must come out as the visible text \x0a and \x0d. A
// raw newline would break the count of one line, and a raw carriage return could overwrite the
// line on a terminal.
TEST(BadInputText, ControlCharactersAreEscapedSoTheMessageStaysOneLine) {
    const CliResult r = RunTool({"turn", "--level", "3\n4\r"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("\"3\\x0a4\\x0d\""), std::string::npos) << r.err;
}

// The quoted text is cut to its first 60 characters and three dots. The limit of 300 leaves room
// for the wording around it, yet fails if the 100000 digits get through.
TEST(BadInputText, VeryLongTextIsShortened) {
    const std::string huge(100000, '7');
    const CliResult r = RunTool({"turn", "--level", huge});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_LT(r.err.size(), 300u);
    EXPECT_NE(r.err.find("\"" + std::string(60, '7') + "...\""), std::string::npos) << r.err;
}

TEST(BadInputText, TheFirstErrorIsReportedAndNothingRuns) {
    // The refused move comes after a bad level: the level is named, and the
    // board setup never starts.
    const CliResult r = RunTool({"turn", "--level", "x", "--moves", "h4"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("\"x\""), std::string::npos);
    // Had the moves been looked at too, h4 would be named, as it is refused on the default board.
    EXPECT_EQ(r.err.find("h4"), std::string::npos);
}

// A bad number names its option, what it allows and an example.
struct NumberCase {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<std::string> args;
    std::string err;
};

class BadNumber : public ::testing::TestWithParam<NumberCase> {};

// Compares the whole of stderr, so any change of wording, prefix or final newline fails here and
// the expected texts must change with it.
TEST_P(BadNumber, SaysWhichOptionAndWhatItAllows) {
    EXPECT_EQ(RunTool(GetParam().args).err, "tileblock-cli: " + GetParam().err + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Messages, BadNumber,
    ::testing::Values(
        NumberCase{"LevelWord",
                   {"turn", "--level", "abc"},
                   "--level must be a whole number from -2147483648 to 2147483647, e.g. 3; got \"abc\""},
        NumberCase{"LevelTooLarge",
                   {"hint", "--level=2147483648"},
                   "--level must be a whole number from -2147483648 to 2147483647, e.g. 3; got \"2147483648\""},
        NumberCase{"SizeWithoutColumns",
                   {"turn", "--size", "5"},
                   "--size must be RxC with rows and columns each a whole number from 1 to 200, e.g. 5x5; got \"5\""},
        NumberCase{"SizeTooLarge",
                   {"play", "--size", "1x201"},
                   "--size must be RxC with rows and columns each a whole number from 1 to 200, e.g. 5x5; got "
                   "\"1x201\""},
        NumberCase{"DrawsNegative",
                   {"turn", "--draws", "-1"},
                   "--draws must be a whole number from 0 to 18446744073709551615, e.g. 5; got \"-1\""},
        NumberCase{"DrawsTooLarge",
                   {"turn", "--draws", "18446744073709551616"},
                   "--draws must be a whole number from 0 to 18446744073709551615, e.g. 5; got "
                   "\"18446744073709551616\""},
        NumberCase{"ToMoveWord", {"solve", "--to-move", "me"}, "--to-move must be computer or human; got \"me\""},
        NumberCase{"ThreadsTooMany",
                   {"solve", "--threads", "65"},
                   "--threads must be a whole number from 1 to 64, e.g. 1; got \"65\""}),
    [](const ::testing::TestParamInfo<NumberCase>& param) { return std::string(param.param.name); });

TEST(BadInputText, RefusedMoveSaysWhichCells) {
    // Cell 4 ends the first row and cell 5 starts the second, so they follow each other in number
    // but are not neighbours.
    EXPECT_EQ(RunTool({"turn", "--moves", "h4"}).err,
              "tileblock-cli: illegal move \"h4\" in --moves: cells 4 and 5 are not a free "
              "horizontal pair on this 5x5 board\n");
    // A 2x2 board has cells 0 to 3. Cell 9 itself is missing, so the message says that instead of
    // describing a pair.
    EXPECT_EQ(RunTool({"turn", "--size", "2x2", "--moves", "v9"}).err,
              "tileblock-cli: illegal move \"v9\" in --moves: there is no cell 9 on this 2x2 "
              "board\n");
}

}  // namespace
}  // namespace tileblock::cli::testing
