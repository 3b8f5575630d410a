// The terminal game, scripted through its input, and the board drawing it uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_text.h"
#include "cli_run.h"

namespace tileblock::cli::testing {
namespace {

// Plays scripted games by handing RunTool the command-line arguments and all the typed lines at
// once, then checks the exit status and the captured text. Count, ExpectInOrder and Drawings work
// on that finished text: one counts phrases, one checks their sequence, and one cuts out the board
// pictures so that positions can be compared. Because nothing looks inside a running game, what
// the player and the computer did is inferred from phrases such as "You play " and "Computer plays
// ", so a change of wording breaks these checks. The drawing and column layout are also tested
// directly, without a game.
std::size_t Count(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    // Stepping by the piece's length counts matches that do not overlap, and needs a piece that is
    // not empty to move forward.
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) {
        ++n;
    }
    return n;
}

// Asserts that the pieces appear in `text` in this order.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& pieces) {
    std::size_t at = 0;
    for (const std::string& piece : pieces) {
        const std::size_t found = text.find(piece, at);
        // ASSERT_NE leaves only this helper, not the calling test, so the checks after the call
        // still run.
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << piece << "\n" << text;
        // Searching on from the end of the match means a repeated piece needs a second occurrence;
        // other text may lie between pieces.
        at = found + piece.size();
    }
}

TEST(DrawBoard, FreeCellsShowTheirIndexAndDominoesTheirShape) {
    // Cells are numbered row by row: with 4 columns, 6 is row 1, column 2, and 10 is the cell
    // right below it.
    BAN board(3, 4);
    ASSERT_TRUE(board.Place(0, 1, PLAYER_COMPUTER));
    ASSERT_TRUE(board.Place(6, 10, PLAYER_HUMAN));
    ASSERT_TRUE(board.Place(8, 9, PLAYER_COMPUTER));
    // A row is one blank followed by fields of three characters, enough for 11 and a space. A
    // horizontal domino fills two fields, so it is a blank and five characters.
    EXPECT_EQ(DrawBoard(board), Text({
                                    "  <===>  2  3",
                                    "   4  5 /\\  7",
                                    "  <===> \\/ 11",
                                }));
}

TEST(DrawBoard, FieldsWidenWithTheLargestIndex) {
    BAN board(11, 10);  // cells 0 to 109
    // Three-digit numbers need fields of four, so the horizontal domino grows to seven characters,
    // <=====>, which with its blank fills the two fields of 108 and 109.
    ASSERT_TRUE(board.Place(108, 109, PLAYER_COMPUTER));
    ASSERT_TRUE(board.Place(90, 100, PLAYER_HUMAN));
    const std::string text = DrawBoard(board);
    EXPECT_TRUE(text.starts_with("    0   1   2")) << text;
    EXPECT_TRUE(
        text.ends_with("   /\\  91  92  93  94  95  96  97  98  99\n"
                       "   \\/ 101 102 103 104 105 106 107 <=====>\n"))
        << text;
}

TEST(WrapLines, LaysOutAlignedColumns) {
    // The longest entry, "13 :-1000", has 9 characters and columns start 12 apart after an indent
    // of 2. Two columns end at 2 + 12 + 9 = 23; a third would end at 35, past the width of 30.
    EXPECT_EQ(WrapLines({"0 :-2", "1 :0", "12 :1000", "13 :-1000"}, 30),
              Text({"  0 :-2       1 :0", "  12 :1000    13 :-1000"}));
    EXPECT_EQ(WrapLines({}), "");
}

TEST(Play, HumanFirstOnTwoByTwoWinsAtOnce) {
    // Taking 0 and 2 leaves 1 and 3, which are free but in one column, so the computer has no
    // horizontal pair.
    const CliResult r = RunTool({"play", "--size", "2x2"}, "0\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The typed line is not echoed, so "You play 0" follows the prompt on the same line. No level
    // is given, and the introduction reports level 3.
    EXPECT_EQ(r.out, Text({
                         "TileBlock on a 2x2 board, level 3. You move first.",
                         "You place vertical dominoes (/\\ over \\/), the computer horizontal "
                         "ones (<==>);",
                         "whoever cannot place a domino on their turn loses. Free cells show "
                         "their numbers:",
                         "type the top cell of your domino, \"hint\" for every move of yours "
                         "with its value",
                         "(larger is better for you), \"undo\" to take back your last move, "
                         "or \"quit\".",
                         "",
                         "   0  1",
                         "   2  3",
                         "Your move (top cell, hint, undo or quit): You play 0 (cells 0 and 2).",
                         "  /\\  1",
                         "  \\/  3",
                         "The computer has no move.",
                         "You win!!",
                     }));
}

TEST(Play, ComputerReplyThatLeavesNoMoveWins) {
    // 3x2 at level 1, the computer first: only the middle row wins, and after
    // it the human has no vertical pair left.
    const CliResult r = RunTool({"play", "--size", "3x2", "--level", "1", "--second"});
    EXPECT_EQ(r.status, 0);
    // The vertical pairs are 0/2, 1/3, 2/4 and 3/5, and each needs cell 2 or 3. Playing 2
    // therefore blocks them all and scores 1000, while 0 or 4 leaves the human a move.
    ExpectInOrder(r.out, {"You move second.", "Computer's candidates (cell :value):\n", "0 :-1", "2 :1000", "4 :-1",
                          "Computer plays 2 (cells 2 and 3).\n", "   0  1\n  <===>\n   4  5\n",
                          "You have no move.\nComputer win!!\n"});
    EXPECT_EQ(Count(r.out, "Your move"), 0u);
    EXPECT_TRUE(r.out.ends_with("Computer win!!\n"));
}

TEST(Play, EndsAtOnceWhenTheOpenerHasNoMove) {
    struct Case {
        std::vector<std::string> args;
        std::string ending;
    };
    for (const Case& c : {
             // A single column has no horizontal pair and a single row has no vertical one, so the
             // side that is to open loses at once.
             Case{{"play", "--size", "1x1", "--second"}, "The computer has no move.\nYou win!!\n"},
             Case{{"play", "--size", "4x1", "--second"}, "The computer has no move.\nYou win!!\n"},
             Case{{"play", "--size", "1x5"}, "You have no move.\nComputer win!!\n"},
             // The computer's opening fills a 2x2 board's row: nothing is left.
             Case{{"play", "--size", "2x2", "--second"}, "You have no move.\nComputer win!!\n"},
         }) {
        // A line of input is ready in each case, so the missing prompt shows that the game ended
        // before reading, not that input ran out.
        const CliResult r = RunTool(c.args, "0\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.ends_with(c.ending)) << r.out;
        EXPECT_EQ(Count(r.out, "Your move"), 0u) << r.out;
    }
}

TEST(Play, WholeGamesEndWithExactlyOneVerdict) {
    // The script offers every cell in turn; refused ones are explained and the
    // game goes on until one side cannot move.
    std::string everyCell;
    // One rising pass over 36 cells covers the largest board, 6x6. Covered cells are never freed
    // here, so a refused top cell stays refused, and after the pass the human has no move left.
    for (int cell = 0; cell < 36; ++cell) everyCell += std::to_string(cell) + "\n";
    struct Case {
        std::vector<std::string> args;
    };
    int humanWins = 0;
    int computerWins = 0;
    for (const Case& c :
         {Case{{"play", "--size", "3x3", "--level", "1"}}, Case{{"play", "--size", "4x4", "--level", "2", "--second"}},
          Case{{"play", "--size", "5x3", "--level", "0"}}, Case{{"play", "--size", "3x4", "--level", "-1"}},
          Case{{"play", "--size", "6x6", "--level", "1"}}, Case{{"play", "--size", "4x5", "--level", "2"}}}) {
        const CliResult r = RunTool(c.args, everyCell);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        // These are 0 or 1 once the sum is checked, so `you` also serves as a number below: a
        // winning human's last move gets no reply. With --second and 3 computer moves, a human win
        // means 3 - 1 + 1 = 3 human moves. The test for --second looks at the last argument only,
        // so that option must stay last.
        const std::size_t you = Count(r.out, "You win!!\n");
        const std::size_t computer = Count(r.out, "Computer win!!\n");
        EXPECT_EQ(you + computer, 1u) << r.out;
        EXPECT_EQ(r.out.find("End of input"), std::string::npos) << r.out;
        EXPECT_TRUE(
            r.out.ends_with(you ? "The computer has no move.\nYou win!!\n" : "You have no move.\nComputer win!!\n"))
            << r.out;
        // Every move the human makes is answered by a computer move or the end.
        EXPECT_EQ(Count(r.out, "You play "),
                  Count(r.out, "Computer plays ") - (c.args.back() == "--second" ? 1 : 0) + you)
            << r.out;
        humanWins += static_cast<int>(you);
        computerWins += static_cast<int>(computer);
    }
    EXPECT_GT(humanWins + computerWins, 0);
}

TEST(Play, BadTypedMovesAreExplainedAndAskedAgain) {
    // 3x3 board, human first: cells 0 to 8, the bottom row 6, 7, 8.
    const CliResult r = RunTool({"play", "--size", "3x3", "--level", "1"},
                                "abc\n"
                                "99\n"
                                "99999999999999999999999\n"
                                "-1\n"
                                "\n"
                                "   \n"
                                "7\n"
                                "v1\n"  // accepted: cells 1 and 4
                                "1\n"
                                "quit\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The 23-digit number is too large for a 64-bit integer, yet it must be reported as a missing
    // cell with its digits intact.
    ExpectInOrder(r.out, {
                             "Not a move: \"abc\".",
                             "There is no cell 99: the cells run from 0 to 8.",
                             "There is no cell 99999999999999999999999:",
                             "Not a move: \"-1\".",
                             "Cell 7 is in the bottom row",
                             "You play 1 (cells 1 and 4).",
                             "Computer plays ",
                             "Cell 1 is already covered.",
                             "Game abandoned.\n",
                         });
    // Blank lines bring only a new prompt: one prompt for each line read.
    EXPECT_EQ(Count(r.out, "Your move (top cell, hint, undo or quit): "), 10u);
    // Only "abc" and "-1" count: a minus sign makes the entry no number at all, while numbers that
    // are too large get the message about the cell range.
    EXPECT_EQ(Count(r.out, "Not a move"), 2u);
    EXPECT_EQ(Count(r.out, "You play "), 1u);
}

TEST(Play, CellBelowCoveredIsExplained) {
    // 4x3: the human takes 3 over 6 and the computer answers with 4 and 5, so
    // cell 0 is still free but the cell below it is the human's own.
    const CliResult r = RunTool({"play", "--size", "4x3", "--level", "0"}, "3\n0\nquit\n");
    // With 3 columns the cell below 0 is 3. The message must name that cell, because 0 itself is
    // free.
    ExpectInOrder(r.out, {"You play 3 (cells 3 and 6).", "Computer plays 4 ", "Cell 3, below 0, is already covered.",
                          "Game abandoned.\n"});
}

TEST(Play, HintShowsScoresAndChangesNothing) {
    const CliResult r = RunTool({"play"}, "hint\nHINT\nquit\n");
    EXPECT_EQ(r.status, 0);
    // Cell 19 is the last possible top cell on a 5x5 board, whose bottom row starts at 20, so its
    // entry ends the list.
    ExpectInOrder(r.out, {"Hint (cell :value, larger is better for you):\n", "  0 :-2   ", "1 :0 ", "19 :-2\n",
                          "Hint (cell :value", "Game abandoned.\n"});
    EXPECT_EQ(Count(r.out, "Computer plays"), 0u);
}

// The board drawings of a game's output, in order: the lines that follow
// each move, take-back or the introduction, up to the next prompt or verdict.
std::vector<std::string> Drawings(const std::string& out, const std::string& after) {
    std::vector<std::string> drawings;
    for (std::size_t at = out.find(after); at != std::string::npos; at = out.find(after, at + 1)) {
        // The rest of the announcing line is skipped; the drawing starts on the next one.
        const std::size_t start = out.find('\n', at) + 1;
        std::size_t end = start;
        while (end < out.size() && out.compare(end, 2, "  ") == 0) end = out.find('\n', end) + 1;
        // The final line break is kept, so a drawing can be compared directly with what DrawBoard
        // returns. An announcement with no drawing adds an empty string, so the sizes still count
        // announcements.
        drawings.push_back(out.substr(start, end - start));
    }
    return drawings;
}

TEST(Play, UndoTakesBackTheLastMoveAndTheReply) {
    // 4x4 at level 1, the human first: 1, then 8, then two take-backs give the
    // empty board again; a third finds nothing to take back; play goes on.
    const CliResult r = RunTool({"play", "--size", "4x4", "--level", "1"}, "1\n8\nundo\nUNDO\nundo\n1\nquit\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    ExpectInOrder(
        r.out,
        {"You play 1 ", "Computer plays ", "You play 8 ", "Computer plays ",
         "Taken back: your move 8 and the computer's reply.\n", "Taken back: your move 1 and the computer's reply.\n",
         "Nothing to take back: you have not moved yet.\n", "You play 1 ", "Computer plays ", "Game abandoned.\n"});
    const std::vector<std::string> moves = Drawings(r.out, "Computer plays ");
    const std::vector<std::string> takenBack = Drawings(r.out, "Taken back: ");
    // The three are the replies to 1, to 8 and to the 1 played again after the take-backs.
    // Asserting the sizes first guards the indexing below.
    ASSERT_EQ(moves.size(), 3u);
    ASSERT_EQ(takenBack.size(), 2u);
    EXPECT_EQ(takenBack[0], moves[0]);  // as after the computer's first reply
    EXPECT_EQ(takenBack[1], DrawBoard(BAN(4, 4)));
}

TEST(Play, UndoLeavesTheComputersOpeningAlone) {
    const CliResult r = RunTool({"play", "--size", "4x4", "--level", "1", "--second"}, "undo\n5\nundo\nundo\nquit\n");
    ExpectInOrder(r.out,
                  {"Computer plays ", "Nothing to take back: you have not moved yet.\n", "You play 5 ",
                   "Taken back: your move 5 and the computer's reply.\n", "Nothing to take back", "Game abandoned.\n"});
    const std::vector<std::string> moves = Drawings(r.out, "Computer plays ");
    // One drawing follows the opening and one the reply to 5; taking back must return to the
    // first, not to an empty board.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(Drawings(r.out, "Taken back: "), std::vector<std::string>{moves[0]});
    // One prompt for each of the five lines read. The search is case-sensitive, so "your move 5"
    // in the take-back message is not counted.
    EXPECT_EQ(Count(r.out, "Your move"), 5u);
}

TEST(Play, EndOfInputQuitsCleanly) {
    // Input stops at the first prompt, after a hint and after blank lines; none of these is an
    // error.
    for (const std::string& input : {std::string(""), std::string("hint\n"), std::string("\n\n")}) {
        const CliResult r = RunTool({"play", "--size", "4x4"}, input);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        // The leading line break closes the prompt that was still waiting for an answer.
        EXPECT_TRUE(r.out.ends_with("\nEnd of input: game abandoned.\n")) << r.out;
    }
}

TEST(Play, AcceptsWindowsLineEndsAndCase) {
    // Covers blanks around the move, a capital V and a carriage return before the line feed, all
    // in one line.
    const CliResult r = RunTool({"play", "--size", "2x2"}, "  V0 \r\n");
    ExpectInOrder(r.out, {"You play 0 (cells 0 and 2).", "You win!!\n"});
    const CliResult quit = RunTool({"play"}, "QUIT\r\n");
    EXPECT_TRUE(quit.out.ends_with("Game abandoned.\n"));
}

TEST(Play, SameInputGivesTheSameGame) {
    const std::string input = "1\n3\n5\n7\n9\n11\nquit\n";
    const CliResult first = RunTool({"play", "--size", "4x4", "--level", "1"}, input);
    // A different command run between the two games must leave nothing behind that alters the
    // second one, whose whole output has to match.
    RunTool({"turn", "--draws", "3"});
    EXPECT_EQ(RunTool({"play", "--size", "4x4", "--level", "1"}, input).out, first.out);
}

}  // namespace
}  // namespace tileblock::cli::testing
