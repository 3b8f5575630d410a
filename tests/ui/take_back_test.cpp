// Game > Take back (Ctrl+Z): the human's last move and the computer's reply
// come off the board, which is then exactly as before the move, to the last
// pixel, and the game goes on.
#include "ui_fixture.h"

namespace {

class TakeBackTest : public UiTest {
protected:
};

TEST_F(TakeBackTest, InTheMiddleOfAGameGivesBackTheBoardAsBeforeTheMove) {
    Play();
    Move(1);  // the reply: cells 8 and 9
    const GameView before = View();
    Move(12);
    ASSERT_EQ(Board->humanCount, 2);
    ASSERT_EQ(Board->computerCount, 2);
    ASSERT_FALSE(ListLines().isEmpty());

    TakeBack();
    EXPECT_EQ(View(), before);
    EXPECT_TRUE(ListLines().isEmpty());
    EXPECT_TRUE(Playing);
    EXPECT_FALSE(Picking);

    Move(12);  // and the game goes on
    EXPECT_EQ(Board->humanCount, 2);
    EXPECT_EQ(Board->computerCount, 2);
    EXPECT_FALSE(ListLines().isEmpty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(TakeBackTest, RepeatedGoesBackMoveByMove) {
    Play();
    const GameView empty = View();
    Move(1);
    const GameView afterFirst = View();
    Move(12);
    Move(3);

    TakeBack();
    EXPECT_EQ(View(), afterFirst);
    TakeBack();
    EXPECT_EQ(View(), empty);
    TakeBack();  // nothing more
    EXPECT_EQ(View(), empty);
    EXPECT_TRUE(Playing);
}

// After either message the game is open again, with the human to move.
TEST_F(TakeBackTest, ReopensAGameThatHasEnded) {
    const struct {
        const char* message;
        const char* rows;
        const char* cols;
        int move;
    } cases[] = {
        {"You win!!", "2", "2", 0},       // the computer has no reply
        {"Computer win!!", "2", "3", 0},  // the reply leaves the human stuck
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Set(c.rows, c.cols);
        messages.clear();
        Play();
        const GameView before = View();
        Move(c.move);
        ASSERT_EQ(messages.size(), 1u);
        ASSERT_EQ(messages[0].text, c.message);
        ASSERT_FALSE(Playing);

        TakeBack();
        EXPECT_EQ(View(), before);
        EXPECT_TRUE(Playing);
        Move(c.move);  // the same game once more, to the same end
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].text, c.message);
    }
}

TEST_F(TakeBackTest, LeavesTheComputersOpeningAlone) {
    Play(false);  // the opening: cells 16 and 17
    const GameView opening = View();
    const QStringList openingLines = ListLines();
    ASSERT_EQ(Board->computerCount, 1);

    TakeBack();  // only the opening is on the board: nothing happens
    EXPECT_EQ(View(), opening);
    EXPECT_EQ(ListLines(), openingLines);

    Move(1);
    ASSERT_EQ(Board->computerCount, 2);
    TakeBack();
    EXPECT_EQ(View(), opening);
    EXPECT_TRUE(ListLines().isEmpty());
    TakeBack();
    EXPECT_EQ(View(), opening);
}

TEST_F(TakeBackTest, WithNothingToTakeBackDoesNothing) {
    TakeBack();  // before Play
    EXPECT_FALSE(Playing);
    Play();
    ClickCell(12);
    TakeBack();  // the pick stays
    EXPECT_TRUE(Picking);
    EXPECT_EQ(Pixel(200, 200), clYellow);
    EXPECT_EQ(Board->humanCount + Board->computerCount, 0);

    ClickCell(17);  // the move 12 over 17, and the reply
    ASSERT_EQ(Board->humanCount, 1);
    Set("5", "5");  // a new board: nothing to take back again
    TakeBack();
    EXPECT_FALSE(Playing);
    EXPECT_EQ(Board->humanCount + Board->computerCount, 0);
}

// In a number box Ctrl+Z undoes the typing there, as in any text box; the
// moves stay.
TEST_F(TakeBackTest, InANumberBoxCtrlZUndoesTheTyping) {
    Play();
    Move(1);
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    Form1->Edit3->setFocus();
    Form1->Edit3->selectAll();
    QTest::keyClick(Form1->Edit3, Qt::Key_4);
    ASSERT_EQ(Form1->Edit3->text(), "4");
    QTest::keyClick(Form1->Edit3, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form1->Edit3->text(), "3");
    EXPECT_EQ(Board->humanCount, 1);
    EXPECT_EQ(Board->computerCount, 1);
}

TEST_F(TakeBackTest, DropsAPickInProgress) {
    Play();
    Move(1);
    const GameView before = View();
    Move(12);
    int freeCell = 0;
    while (Board->cells[freeCell] != 0) ++freeCell;
    ClickCell(freeCell);
    ASSERT_TRUE(Picking);
    TakeBack();
    EXPECT_FALSE(Picking);
    EXPECT_EQ(View(), before);  // no yellow square either
    ClickCell(12);              // a first click again
    EXPECT_TRUE(Picking);
    EXPECT_EQ(FirstCell, 12);
}

}  // namespace
