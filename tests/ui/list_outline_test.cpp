// The list of scored moves explained: the tooltip says what a line means,
// and a selected line's move is outlined on the board until the selection
// goes; without a selection the picture is as it has always been.
#include <QListWidget>

#include "ui_fixture.h"

namespace {

constexpr QRgb kOutline = 0x00A000;

class ListOutlineTest : public UiTest {
protected:
    void Select(int line) { Form1->ListBox1->setCurrentRow(line); }
};

TEST_F(ListOutlineTest, TooltipSaysWhatALineAndAThousandMean) {
    const std::string tip = Form1->ListBox1->toolTip().toStdString();
    for (const char* part : {"cell :value", "top or left cell", "1000", "-1000", "win", "loss"})
        EXPECT_NE(tip.find(part), std::string::npos) << part;
}

TEST_F(ListOutlineTest, SelectedLineOutlinesItsMoveUntilTheSelectionGoes) {
    const struct {
        const char* what;
        bool hint;
        int line;  // the line of cell 7 in the list
        QPoint inside, outlined, beyond;
    } cases[] = {
        // The computer's candidates: cells 7 and 8 (grid line at x 240).
        {"a computer candidate", false, 6, {200, 120}, {161, 120}, {398, 120}},
        // The hint's lines: cells 7 and 12 (grid line at y 160).
        {"a hint", true, 7, {200, 120}, {161, 200}, {200, 398}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Set("5", "5");
        SeedRandom(1);
        Play(false);  // the opening on cells 16 and 17
        if (c.hint) Hint();
        const QImage plain = Form1->Image1->Picture().copy();
        Select(c.line);
        const QString line = Form1->ListBox1->item(c.line)->text();
        ASSERT_TRUE(line.startsWith(QStringLiteral("7 :"))) << line.toStdString();
        EXPECT_EQ(Pixel(c.outlined.x(), c.outlined.y()), kOutline);
        EXPECT_EQ(Pixel(c.inside.x(), c.inside.y()), clWhite);  // an outline, not a fill
        EXPECT_NE(Pixel(c.beyond.x(), c.beyond.y()), kOutline);
        Form1->ListBox1->clearSelection();
        EXPECT_EQ(Form1->Image1->Picture(), plain);
    }
}

TEST_F(ListOutlineTest, SelectingALineKeepsThePick) {
    Play();
    Hint();
    ClickCell(12);
    Select(0);
    EXPECT_TRUE(Picking);
    EXPECT_EQ(Pixel(200, 200), clYellow);
    ClickCell(17);
    EXPECT_EQ(Board->humanCount, 1);
}

}  // namespace
