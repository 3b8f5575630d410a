// Every control of both windows at its stored place, with its text and font.
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "ui_fixture.h"

namespace {

// Tries the casts in turn and takes the text of the first class that matches; radio buttons and
// push buttons both come in through QAbstractButton. A widget of another kind, such as the panel,
// the image or the list, gives a null QString, which Qt compares equal to the "" in the tables.
QString TextOf(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(w)) return box->title();
    return {};
}

// One expected row of a form. left and top count from the parent's corner, not the window's, so
// Image1 at 1, 1 lies just inside Panel1. name serves only to label failures.
struct Control {
    const char* name;
    const QWidget* widget;
    const QWidget* parent;
    int left, top, width, height;
    const char* text;
    int fontPixels;
};

// Position, size, text and font of each control; labels may be larger than
// stored when the substitute font needs it, never smaller.
void ExpectControls(const std::vector<Control>& controls) {
    for (const Control& c : controls) {
        // The checks below carry on after a failure, so each message needs the name of its row.
        SCOPED_TRACE(c.name);
        // geometry() is relative to the parent, so the numbers below mean something only if the
        // parent is the expected one.
        EXPECT_EQ(c.widget->parentWidget(), c.parent);
        const QRect g = c.widget->geometry();
        EXPECT_EQ(g.left(), c.left);
        EXPECT_EQ(g.top(), c.top);
        if (qobject_cast<const QLabel*>(c.widget)) {
            EXPECT_GE(g.width(), c.width);
            EXPECT_GE(g.height(), c.height);
        } else {
            EXPECT_EQ(g.width(), c.width);
            EXPECT_EQ(g.height(), c.height);
        }
        // The table holds UTF-8 bytes, and the Japanese captions must be decoded before they are
        // compared.
        EXPECT_EQ(TextOf(c.widget), QString::fromUtf8(c.text));
        // QFontInfo tells which font is really drawn, while the widget's QFont only tells what was
        // asked for; a missing font therefore fails here.
        const QFontInfo font(c.widget->font());
        EXPECT_EQ(font.family(), "IPAPGothic");
        EXPECT_EQ(font.pixelSize(), c.fontPixels);
        // Qt reports a widget as visible only when its ancestors are shown too, so the form must
        // be shown before this function is called.
        EXPECT_TRUE(c.widget->isVisible());
    }
}

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, MainWindow) {
    EXPECT_EQ(Form1->windowTitle(), "TILEBLOCK VERSION 2.0");
    const QWidget* client = Form1->Client();
    EXPECT_EQ(client->size(), QSize(765, 455));
    EXPECT_EQ(client->y(), Form1->MainMenu1->height());  // the client area starts below the menu
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Sums the horizontal and vertical offsets: one pixel off each way gives 2 and passes, two and
    // one give 3 and fail. The slack absorbs the rounding of centres to whole pixels.
    EXPECT_LE((Form1->frameGeometry().center() - screen.center()).manhattanLength(), 2);

    const TForm1& f = *Form1;
    ExpectControls({
        {"Panel1", f.Panel1, client, 24, 8, 400, 400, "", 12},
        {"Image1", f.Image1, f.Panel1, 1, 1, 398, 398, "", 12},
        {"Label1", f.Label1, client, 456, 8, 98, 21, "TileBlock", 21},
        {"Label2", f.Label2, client, 440, 40, 222, 16, "コンピュータが横に連続した2個、", 16},
        {"Label3", f.Label3, client, 440, 72, 232, 16, "あなたが縦に連続した2個、交互に", 16},
        {"Label4", f.Label4, client, 440, 104, 160, 16, "セルを埋めていきます。", 16},
        {"Label5", f.Label5, client, 440, 136, 199, 16, "置けなくなった方が負けです。", 16},
        {"GroupBox1", f.GroupBox1, client, 440, 168, 185, 89, "先手 or 後手", 12},
        {"RadioButton1", f.RadioButton1, f.GroupBox1, 16, 16, 113, 17, "あなたが先手", 16},
        {"RadioButton2", f.RadioButton2, f.GroupBox1, 16, 56, 113, 17, "あなたが後手", 16},
        {"Label6", f.Label6, client, 440, 272, 112, 19, "横のセルの数", 19},
        {"Edit1", f.Edit1, client, 568, 272, 41, 27, "5", 19},
        {"Label7", f.Label7, client, 440, 312, 112, 19, "縦のセルの数", 19},
        {"Edit2", f.Edit2, client, 568, 312, 41, 27, "5", 19},
        {"Button1", f.Button1, client, 616, 280, 49, 57, "Set", 12},
        {"Label8", f.Label8, client, 448, 344, 40, 21, "level", 21},
        {"Edit3", f.Edit3, client, 504, 344, 57, 27, "3", 19},
        {"Button2", f.Button2, client, 432, 384, 73, 41, "Play", 12},
        {"Button4", f.Button4, client, 520, 384, 65, 41, "Hint", 12},
        {"Button3", f.Button3, client, 600, 384, 73, 41, "End", 12},
        {"ListBox1", f.ListBox1, client, 680, 8, 65, 393, "", 12},
        {"Label9", f.Label9, client, 432, 432, 241, 12, "Press Play to start", 12},  // the status line
    });
    EXPECT_TRUE(f.RadioButton1->isChecked());
    EXPECT_FALSE(f.RadioButton2->isChecked());
    EXPECT_EQ(f.ListBox1->count(), 0);
    // 400 less one pixel on each side leaves 398, exactly the rectangle of Image1 in the table.
    EXPECT_EQ(f.Panel1->contentsRect(), QRect(1, 1, 398, 398));  // the one-pixel bevel

    // Stops the test on a wrong count, because the next line indexes the second action.
    ASSERT_EQ(f.MainMenu1->actions().size(), 2);  // Game (take_back_test.cpp), Help
    EXPECT_EQ(f.MainMenu1->actions()[1]->menu(), f.Help1);
    EXPECT_EQ(f.Help1->title(), "Help");
    ASSERT_EQ(f.Help1->actions().size(), 1);
    EXPECT_EQ(f.Version1->text(), "Version");
    EXPECT_TRUE(f.Version1->shortcut().isEmpty());
}

TEST_F(LayoutTest, ListBoxLinesAreTwelvePixelsHigh) {
    Hint();
    // Row 1 must exist before its item is measured, so at least two lines are needed.
    ASSERT_GT(Form1->ListBox1->count(), 1);
    EXPECT_EQ(Form1->ListBox1->visualItemRect(Form1->ListBox1->item(1)).height(), 12);
}

// Walks the focus with real Tab presses and compares the whole route. RadioButton2 is not a stop:
// an exclusive group is entered at its checked button.
TEST_F(LayoutTest, TabOrder) {
    const TForm1& f = *Form1;
    const std::vector<const QWidget*> expected = {f.RadioButton1, f.Edit1, f.Edit2,    f.Button1, f.Button2,
                                                  f.Button3,      f.Edit3, f.ListBox1, f.Button4};
    // Qt has a focus widget only in the active window, so this comes before setFocus.
    Form1->activateWindow();
    f.RadioButton1->setFocus();
    std::vector<const QWidget*> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Recorded before the key press, so the starting widget is the first entry and the ninth
        // Tab leads back to it.
        visited.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(QApplication::focusWidget(), f.RadioButton1);  // and round again
}

TEST_F(LayoutTest, AboutBox) {
    EXPECT_FALSE(Form2->isVisible());  // hidden until Help > Version
    EXPECT_EQ(Form2->windowTitle(), "TileBlock 2.0");
    EXPECT_EQ(Form2->pos(), QPoint(192, 107));
    EXPECT_EQ(Form2->Client()->size(), QSize(461, 233));
    // Needed before ExpectControls, which requires each control to be visible.
    Form2->show();
    const TForm2& f = *Form2;
    const QWidget* client = f.Client();
    ExpectControls({
        {"Label1", f.Label1, client, 40, 16, 305, 27, "TileBlock.exe Version 2.0", 27},
        {"Label2", f.Label2, client, 96, 56, 210, 24, "Copyright (C) 2025", 24},
        {"Label3", f.Label3, client, 104, 96, 198, 24, "TileBlock developers", 24},
        {"Label4", f.Label4, client, 48, 136, 375, 24, "The TileBlock project", 24},
        {"BitBtn1", f.BitBtn1, client, 256, 184, 75, 25, "OK", 12},
    });
    EXPECT_FALSE(f.BitBtn1->icon().isNull());
    // Returns the box to the hidden state in which the test found it.
    Form2->hide();
}

}  // namespace
