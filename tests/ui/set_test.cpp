// Start-up and Set: the number boxes give the board, its size and the level;
// a refused Set changes nothing and the game under way goes on.
#include "ui_fixture.h"

namespace {

class SetTest : public UiTest {};

TEST_F(SetTest, StartUpBuildsTheDefaultBoard) {
    ASSERT_NE(Board, nullptr);
    EXPECT_EQ(Board->rows, 5);
    EXPECT_EQ(Board->cols, 5);
    EXPECT_EQ(RowCount, 5);
    EXPECT_EQ(ColCount, 5);
    EXPECT_EQ(Level, 3);
    EXPECT_EQ(CellHeight, 80);
    EXPECT_EQ(CellWidth, 80);
    EXPECT_FALSE(Playing);
    EXPECT_FALSE(Picking);
}

TEST_F(SetTest, AppliesSizeAndLevel) {
    const struct {
        const char *rows, *cols, *level;
        int rowCount, colCount, levelValue, cellHeight, cellWidth;
    } cases[] = {
        {"8", "4", "3", 8, 4, 3, 50, 100},  // Edit1 gives the rows
        {"7", "5", "2", 7, 5, 2, 57, 80},   // seven rows cover 399 pixels
        {"1", "1", "0", 1, 1, 0, 400, 400},    {"200", "200", "1", 200, 200, 1, 2, 2},
        {" 6", "+6 ", "-1", 6, 6, -1, 66, 66},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " x " + c.cols);
        Set(c.rows, c.cols, c.level);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(Board->rows, c.rowCount);
        EXPECT_EQ(Board->cols, c.colCount);
        EXPECT_EQ(RowCount, c.rowCount);
        EXPECT_EQ(ColCount, c.colCount);
        EXPECT_EQ(Level, c.levelValue);
        EXPECT_EQ(CellHeight, c.cellHeight);
        EXPECT_EQ(CellWidth, c.cellWidth);
    }
}

TEST_F(SetTest, EndsTheGameClearsTheBoardAndTheHighlightButKeepsTheList) {
    Play();
    ClickCell(0);
    ClickCell(5);  // a move and the computer's reply
    ASSERT_EQ(Board->humanCount, 1);
    ClickCell(12);
    ASSERT_TRUE(Picking);
    ASSERT_EQ(Pixel(200, 200), clYellow);
    const QStringList lines = ListLines();
    ASSERT_FALSE(lines.isEmpty());

    Form1->Edit3->setText("2");  // only the level changed
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);

    EXPECT_EQ(Level, 2);
    EXPECT_EQ(Board->humanCount + Board->computerCount, 0);
    EXPECT_FALSE(Playing);
    EXPECT_FALSE(Picking);
    EXPECT_EQ(Pixel(200, 200), clWhite);
    EXPECT_EQ(Pixel(40, 100), clWhite);  // where the human's domino stood
    EXPECT_EQ(ListLines(), lines);
    EXPECT_EQ(Form1->RadioButton1->isChecked(), true);
}

TEST_F(SetTest, NumberBoxesTakeEffectOnlyAtSet) {
    Form1->Edit1->setText("8");
    Form1->Edit3->setText("1");
    Play();
    EXPECT_EQ(RowCount, 5);
    EXPECT_EQ(Level, 3);
    Hint();
    EXPECT_EQ(ListLines().size(), 20);  // still the 5 x 5 board
}

// Each bad Set during a game with a pick made: one message, nothing changed,
// and the move can still be finished.
TEST_F(SetTest, RefusalLeavesTheGameAsItWas) {
    const struct {
        const char *rows, *cols, *level, *message;
    } cases[] = {
        {"5", "abc", "3", "'abc' is not a valid integer value"},
        {"9", "x", "3", "'x' is not a valid integer value"},  // the 9 is not taken either
        {"a", "b", "c", "'a' is not a valid integer value"},  // the first bad box is named
        {"5", "5", "", "'' is not a valid integer value"},
        {"0", "5", "3", "The number of rows must be from 1 to 200 (not 0)."},
        {"5", "-2", "3", "The number of columns must be from 1 to 200 (not -2)."},
        {"201", "5", "3", "The number of rows must be from 1 to 200 (not 201)."},
        {"5", "100000", "3", "The number of columns must be from 1 to 200 (not 100000)."},
        {"0", "x", "3", "'x' is not a valid integer value"},  // every box is converted first
    };
    Play();
    ClickCell(0);
    ClickCell(5);
    ClickCell(2);  // the first cell of the next move
    ASSERT_TRUE(Picking);
    const BAN* board = Board;
    const int humans = Board->humanCount;
    const int computers = Board->computerCount;
    const std::vector<int> cells = Board->cells;

    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " / " + c.cols + " / " + c.level);
        messages.clear();
        Set(c.rows, c.cols, c.level);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(Board, board);
        EXPECT_EQ(Board->cells, cells);
        EXPECT_EQ(Board->humanCount, humans);
        EXPECT_EQ(Board->computerCount, computers);
        EXPECT_EQ(RowCount, 5);
        EXPECT_EQ(ColCount, 5);
        EXPECT_EQ(Level, 3);
        EXPECT_EQ(CellHeight, 80);
        EXPECT_EQ(CellWidth, 80);
        EXPECT_TRUE(Playing);
        EXPECT_TRUE(Picking);
        EXPECT_EQ(Pixel(200, 40), clYellow);  // not even repainted
    }

    messages.clear();
    ClickCell(7);  // completes the picked move
    EXPECT_EQ(Board->humanCount, humans + 1);
    EXPECT_EQ(Board->computerCount, computers + 1);
}

}  // namespace
