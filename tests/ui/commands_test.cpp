// Play, Hint, End and Help > Version.
#include <QTimer>

#include "ui_fixture.h"

namespace {

class CommandsTest : public UiTest {};

TEST_F(CommandsTest, PlayWithTheHumanFirstOnlyStartsTheGame) {
    Hint();
    // The list is filled before Play so that the comparison below can show that starting the game
    // neither clears nor refills it.
    const QStringList hint = ListLines();
    const int paints = Form1->PaintCount();
    Play(true);
    EXPECT_TRUE(Playing);
    EXPECT_EQ(ListLines(), hint);
    EXPECT_EQ(Form1->PaintCount(), paints);
    EXPECT_EQ(Board->computerCount, 0);
}

TEST_F(CommandsTest, ComputerOpensOnTheFreshBoard) {
    Play(false);
    // Each line is the left cell of a place and its value. In rows of five the last cell has no
    // right neighbour, so 4, 9, 14, 19 and 24 are missing and 5 x 4 = 20 lines remain.
    const QStringList expected = {"0 :-2", "1 :-2",  "2 :-2",  "3 :-2",  "5 :0",   "6 :0",  "7 :0",
                                  "8 :0",  "10 :-2", "11 :-2", "12 :-2", "13 :-2", "15 :0", "16 :0",
                                  "17 :0", "18 :0",  "20 :-2", "21 :-2", "22 :-2", "23 :-2"};
    EXPECT_EQ(ListLines(), expected);
    ASSERT_EQ(Board->computerCount, 1);
    // Cell 16 is row 3, column 1. With cells of 80 pixels the figure starts at 80 + 8 = 88 and 240
    // + 8 = 248. Its right and bottom edges, 231 and 312, lie just outside, so the last frame
    // pixel is (230, 311) and x = 231 is white again.
    EXPECT_EQ(Board->computerMoves[0].first, 16);
    // Drawn red over cells 16 and 17: Rectangle(88, 248, 231, 312).
    EXPECT_EQ(Pixel(88, 248), clBlack);
    EXPECT_EQ(Pixel(89, 249), clRed);
    EXPECT_EQ(Pixel(229, 310), clRed);
    EXPECT_EQ(Pixel(230, 311), clBlack);
    EXPECT_EQ(Pixel(231, 300), clWhite);
    EXPECT_TRUE(Playing);
    EXPECT_TRUE(messages.empty());

    Play(false);  // again during the game: the computer moves again at once
    EXPECT_EQ(Board->computerCount, 2);
}

// The opening that leaves the human no move ends the game as a reply that
// does so: drawn and listed, then "Computer win!!".
TEST_F(CommandsTest, ComputerOpeningThatLeavesTheHumanStuckWins) {
    // On a 2 x 2 board the opening fills one whole row, so neither column has two free cells left
    // for the human.
    Set("2", "2");
    qsizetype linesWhileShown = 0;
    // Runs while the message is up. The two lines counted there, for the places at cells 0 and 2,
    // show that the list is filled before the message appears.
    onMessage = [&] { linesWhileShown = ListLines().size(); };
    Play(false);
    EXPECT_EQ(Board->computerCount, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Computer win!!");
    EXPECT_TRUE(messages[0].playingWhileShown);
    EXPECT_EQ(linesWhileShown, 2);
    EXPECT_FALSE(Playing);
    // These clicks name both vertical pairs of the board, 0 over 2 and 1 over 3. Neither may count
    // once the game has ended.
    ClickCell(0);
    ClickCell(2);
    ClickCell(1);
    ClickCell(3);
    EXPECT_EQ(Board->humanCount, 0);
}

TEST_F(CommandsTest, ComputerWithoutAnOpeningLosesAtOnce) {
    // Five rows of one column hold no two cells side by side, so the computer cannot make even its
    // first move.
    Set("5", "1");
    Hint();
    const QStringList hint = ListLines();
    Play(false);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "You win!!");
    EXPECT_TRUE(messages[0].playingWhileShown);
    EXPECT_FALSE(Playing);
    EXPECT_EQ(ListLines(), hint);
}

TEST_F(CommandsTest, PlayAfterAFinishedGameKeepsTheBoard) {
    Set("2", "2");
    Play();
    // The human takes the left column, which leaves a single free cell in each row and the
    // computer without a reply.
    ClickCell(0);
    ClickCell(2);  // "You win!!"
    ASSERT_FALSE(Playing);
    messages.clear();
    Play(false);  // the computer still has no move
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "You win!!");
    EXPECT_EQ(Board->humanCount, 1);
}

TEST_F(CommandsTest, HintListsTheHumansMovesAndChangesNothing) {
    Hint();  // before Play
    const QStringList lines = ListLines();
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], "0 :-2");
    EXPECT_EQ(lines[1], "1 :0");
    EXPECT_EQ(lines[16], "16 :0");
    EXPECT_EQ(lines[19], "19 :-2");
    EXPECT_FALSE(Playing);

    // The random state is read before Play and compared after the second Hint, so a hint that drew
    // a random number, and so changed the computer's later replies, would fail here.
    const std::uint64_t draws = RandomState();
    Play();
    ClickCell(12);
    Hint();  // between the two clicks
    EXPECT_TRUE(Picking);
    // The point lies in the middle of cell 12 (row 2, column 2, pixels 160 to 239 each way).
    // Yellow there shows that the pick survived the hint, and the click on cell 17 below completes
    // it.
    EXPECT_EQ(Pixel(200, 200), clYellow);
    EXPECT_EQ(Board->humanCount + Board->computerCount, 0);
    EXPECT_EQ(RandomState(), draws);
    ClickCell(17);
    EXPECT_EQ(Board->humanCount, 1);
}

TEST_F(CommandsTest, HintWithNoHumanMoveEmptiesTheList) {
    Hint();
    ASSERT_FALSE(ListLines().isEmpty());
    // A single row has no cell above another. The list had lines before, so an empty list now
    // means that Hint cleared it.
    Set("1", "5");
    Hint();
    EXPECT_TRUE(ListLines().isEmpty());
}

TEST_F(CommandsTest, EndClosesTheProgram) {
    EXPECT_EQ(Application->MainForm(), Form1);
    QTest::mouseClick(Form1->Button3, Qt::LeftButton);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(CommandsTest, VersionShowsTheAboutBoxUntilOk) {
    Play();
    ClickCell(12);
    Hint();
    const QStringList lines = ListLines();
    bool shownModally = false;
    // The timer must be set before trigger(), which blocks until the box is closed. The lambda
    // then runs inside the box's own event loop and clicks the button that lets trigger() return.
    QTimer::singleShot(0, [&] {
        shownModally = Form2->isVisible() && QApplication::activeModalWidget() == Form2;
        QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
    });
    Form1->Version1->trigger();  // returns when the box is closed
    EXPECT_TRUE(shownModally);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(Playing);
    EXPECT_TRUE(Picking);
    EXPECT_EQ(ListLines(), lines);

    QTimer::singleShot(0, [] { Form2->close(); });  // and again, closed by its frame
    Form1->Version1->trigger();
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(Form1->isVisible());
}

}  // namespace
