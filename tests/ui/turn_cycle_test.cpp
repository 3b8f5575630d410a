// Clicks on the board: the hit test, the two-click move, the computer's reply
// and the end of a game.
#include <QMouseEvent>

#include "turn_cycle.h"
#include "ui_fixture.h"

namespace {

class TurnCycleTest : public UiTest {};

TEST_F(TurnCycleTest, HitTestNeedsAPointStrictlyInsideACell) {
    const struct {
        const char* board;  // rows x columns
        int rows, cols, x, y, cell;
    } cases[] = {
        {"5x5", 5, 5, 100, 50, 1},    {"5x5", 5, 5, 80, 50, -1},  // on a vertical grid line
        {"5x5", 5, 5, 100, 80, -1},                               // on a horizontal grid line
        {"5x5", 5, 5, 0, 0, -1},      {"5x5", 5, 5, 1, 1, 0},
        {"5x5", 5, 5, 399, 399, 24},  {"5x5", 5, 5, 400, 10, -1},  // beyond the square
        {"5x5", 5, 5, -5, 10, -1},    {"5x7", 5, 7, 398, 10, 6},
        {"5x7", 5, 7, 399, 10, -1},                                   // past the last column
        {"7x5", 7, 5, 10, 399, -1},                                   // past the last row
        {"1x200", 1, 200, 3, 200, 1}, {"1x200", 1, 200, 4, 200, -1},  // two-pixel cells: odd x only
    };
    for (const auto& c : cases) {
        Set(QString::number(c.rows), QString::number(c.cols));
        EXPECT_EQ(HitCell(c.x, c.y), c.cell) << c.board << " at " << c.x << ", " << c.y;
    }
}

TEST_F(TurnCycleTest, ClicksBeforePlayAndAfterAGameChangeNothing) {
    ClickCell(0);
    ClickCell(5);
    EXPECT_FALSE(Picking);
    EXPECT_EQ(Board->humanCount, 0);
    EXPECT_EQ(Pixel(40, 40), clWhite);
}

TEST_F(TurnCycleTest, FirstClickOnACoveredCellOrOffTheCellsIsIgnored) {
    ASSERT_TRUE(Board->Place(6, 7, PLAYER_COMPUTER));
    Form1->Repaint();
    Play();
    for (QPoint at : {QPoint(120, 120), QPoint(80, 40), QPoint(10, 160)}) {  // cell 6, grid lines
        ClickAt(at.x(), at.y());
        EXPECT_FALSE(Picking);
    }
    ClickCell(1);  // the next click is a first click again
    EXPECT_TRUE(Picking);
    EXPECT_EQ(FirstCell, 1);
}

TEST_F(TurnCycleTest, SecondClickThatMakesNoMoveDropsThePick) {
    const struct {
        const char* what;
        QPoint at;
    } cases[] = {
        {"same cell", {200, 200}}, {"horizontal neighbour", {280, 200}}, {"two rows away", {200, 360}},
        {"grid line", {240, 270}}, {"covered cell", {40, 40}},
    };
    ASSERT_TRUE(Board->Place(0, 1, PLAYER_COMPUTER));
    Play();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClickCell(12);
        ASSERT_EQ(Pixel(200, 200), clYellow);
        ClickAt(c.at.x(), c.at.y());
        EXPECT_FALSE(Picking);
        EXPECT_EQ(Pixel(200, 200), clWhite);  // repainted
        EXPECT_EQ(Board->humanCount, 0);
        EXPECT_EQ(Board->computerCount, 1);
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(TurnCycleTest, FirstCellWithNoVerticalPairIsPickedButCannotBeCompleted) {
    ASSERT_TRUE(Board->Place(15, 16, PLAYER_COMPUTER));
    Play();
    ClickCell(20);  // its upper neighbour is covered
    EXPECT_TRUE(Picking);
    ClickCell(15);
    EXPECT_FALSE(Picking);
    EXPECT_EQ(Board->humanCount, 0);
}

// Any button, any modifier, either order of the cells: the same move, then
// the computer's reply.
TEST_F(TurnCycleTest, LegalMoveIsPlacedAndTheComputerReplies) {
    const struct {
        const char* how;
        QPoint first, second;
        Qt::MouseButton firstButton, secondButton;
        Qt::KeyboardModifiers secondKeys;
    } cases[] = {
        {"top cell first", {100, 50}, {100, 130}, Qt::LeftButton, Qt::LeftButton, {}},
        {"bottom cell first", {100, 130}, {100, 50}, Qt::LeftButton, Qt::LeftButton, {}},
        {"right, then middle with Shift and Ctrl",
         {100, 50},
         {100, 130},
         Qt::RightButton,
         Qt::MiddleButton,
         Qt::ShiftModifier | Qt::ControlModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Set("5", "5");
        SeedRandom(1);
        Play();
        ClickAt(c.first.x(), c.first.y(), c.firstButton);
        ClickAt(c.second.x(), c.second.y(), c.secondButton, c.secondKeys);
        ASSERT_EQ(Board->humanCount, 1);
        EXPECT_EQ(Board->humanMoves[0].first, 1);
        EXPECT_EQ(Board->humanMoves[0].second, 6);
        EXPECT_FALSE(Picking);
        EXPECT_TRUE(Playing);
        // The reply: cells 8 and 9, with one line per candidate.
        ASSERT_EQ(Board->computerCount, 1);
        EXPECT_EQ(Board->computerMoves[0].first, 8);
        EXPECT_EQ(ListLines().size(), 16);
        EXPECT_EQ(Pixel(100, 100), clBlue);
        EXPECT_EQ(Pixel(300, 120), clRed);
        EXPECT_TRUE(messages.empty());
    }
}

// A double-click arrives as a press and then, in place of the second press, a
// double-click event: two clicks in all.
TEST_F(TurnCycleTest, DoubleClickIsTwoClicks) {
    auto doubleClick = [](QPoint at) {
        QTest::mousePress(Form1->Image1, Qt::LeftButton, {}, at);
        QTest::mouseRelease(Form1->Image1, Qt::LeftButton, {}, at);
        QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), Form1->Image1->mapToGlobal(QPointF(at)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form1->Image1, &second);
        QTest::mouseRelease(Form1->Image1, Qt::LeftButton, {}, at);
    };
    Play();
    doubleClick({200, 200});  // picks cell 12, then drops it: the same cell twice
    EXPECT_FALSE(Picking);
    EXPECT_EQ(Pixel(200, 200), clWhite);

    ClickCell(1);
    doubleClick({120, 200});  // cell 11: refused with cell 1, then picked anew
    EXPECT_TRUE(Picking);
    EXPECT_EQ(FirstCell, 11);
    EXPECT_EQ(Board->humanCount, 0);
}

TEST_F(TurnCycleTest, YouWinWhenTheComputerIsLeftWithoutAMove) {
    Set("2", "2");
    Hint();
    const QStringList hint = ListLines();
    ASSERT_EQ(hint.size(), 2);
    Play();
    ClickCell(0);
    ClickCell(2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "You win!!");
    EXPECT_TRUE(messages[0].playingWhileShown);  // cleared once the box is closed
    EXPECT_FALSE(Playing);
    EXPECT_EQ(ListLines(), hint);  // the list is not touched
    EXPECT_EQ(Pixel(100, 300), clBlue);

    ClickCell(1);  // the game is over
    ClickCell(3);
    EXPECT_EQ(Board->humanCount, 1);
    EXPECT_FALSE(Picking);
}

TEST_F(TurnCycleTest, ComputerWinIsShownAfterItsReplyIsDrawnAndListed) {
    Set("2", "3");
    Play();
    QRgb replyPixel = 0;
    qsizetype linesWhileShown = 0;
    onMessage = [&] {
        replyPixel = Pixel(266, 300);  // cells 4 and 5
        linesWhileShown = ListLines().size();
    };
    ClickCell(0);
    ClickCell(3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Computer win!!");
    EXPECT_TRUE(messages[0].playingWhileShown);
    EXPECT_FALSE(Playing);
    EXPECT_EQ(replyPixel, clRed);
    EXPECT_EQ(linesWhileShown, 2);
}

// The screen picture of a game in progress after a window covers it is
// still right; the pick survives any repaint.
TEST_F(TurnCycleTest, PickSurvivesARepaint) {
    Play();
    ClickCell(1);
    Form1->Repaint();
    EXPECT_EQ(Pixel(120, 40), clWhite);
    EXPECT_TRUE(Picking);
    ClickCell(6);
    EXPECT_EQ(Board->humanCount, 1);
}

TEST_F(TurnCycleTest, PlayBetweenTheTwoClicksKeepsThePick) {
    const struct {
        const char* what;
        bool humanFirst;
        int first, second;
        bool highlightAfterPlay;
        int humanMovesAfter;
    } cases[] = {
        {"human first: the highlight stays", true, 1, 6, true, 1},
        {"computer first: repainted, still the second click", false, 1, 6, false, 1},
        {"computer first covers the picked cell: refused", false, 16, 21, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Set("5", "5");
        SeedRandom(1);  // the computer opens on cells 16 and 17
        Play(true);
        ClickCell(c.first);
        Play(c.humanFirst);
        EXPECT_TRUE(Picking);
        const int x = (c.first % 5) * 80 + 40, y = (c.first / 5) * 80 + 40;
        EXPECT_EQ(Pixel(x, y) == clYellow, c.highlightAfterPlay);
        ClickCell(c.second);
        EXPECT_FALSE(Picking);
        EXPECT_EQ(Board->humanCount, c.humanMovesAfter);
    }
}

}  // namespace
