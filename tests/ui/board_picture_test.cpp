// The board picture, pixel by pixel, against pictures composed from the
// known coordinates of the grid lines and the figures.
#include "case_name.h"
#include "ui_fixture.h"

namespace {

struct Figure {
    int x1, y1, x2, y2;  // covers x1 .. x2-1, y1 .. y2-1; outline in black
    TColor fill;
};

struct PictureCase {
    const char* name;
    int rows, cols;
    std::vector<std::pair<int, int>> humanMoves, computerMoves;
    std::vector<int> rowLines, columnLines;
    std::vector<Figure> figures;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// 398 x 398 white, the square's outline along the top row and the left
// column, full-length grid lines, then the figures.
QImage Compose(const PictureCase& c) {
    QImage image(398, 398, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    auto set = [&](int x, int y, TColor color) {
        if (x >= 0 && y >= 0 && x < 398 && y < 398) image.setPixel(x, y, 0xFF000000u | color);
    };
    for (int i = 0; i < 398; ++i) {
        set(i, 0, clBlack);
        set(0, i, clBlack);
        for (int y : c.rowLines) set(i, y, clBlack);
        for (int x : c.columnLines) set(x, i, clBlack);
    }
    for (const Figure& f : c.figures)
        for (int y = f.y1; y < f.y2; ++y)
            for (int x = f.x1; x < f.x2; ++x) {
                const bool edge = x == f.x1 || x == f.x2 - 1 || y == f.y1 || y == f.y2 - 1;
                set(x, y, edge ? clBlack : f.fill);
            }
    return image;
}

::testing::AssertionResult SamePicture(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "picture is " << actual.width() << " x " << actual.height();
    int differences = 0;
    auto failure = ::testing::AssertionFailure();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = actual.pixel(x, y) & 0xFFFFFF, e = expected.pixel(x, y) & 0xFFFFFF;
            if (a != e && ++differences <= 5)
                failure << "(" << x << ", " << y << ") is " << std::hex << a << " not " << e << std::dec << "; ";
        }
    if (differences == 0) return ::testing::AssertionSuccess();
    return failure << differences << " pixels differ";
}

const std::vector<int> k80 = {80, 160, 240, 320};

const PictureCase kPictures[] = {
    {"Empty5x5", 5, 5, {}, {}, k80, k80, {}},
    {"Dominoes5x5",
     5,
     5,
     {{0, 5}, {20, 15}},
     {{24, 23}},
     k80,
     k80,
     {{8, 8, 72, 151, clBlue}, {8, 248, 72, 391, clBlue}, {248, 328, 391, 392, clRed}}},
    {"ComputerAtTheCorner5x5", 5, 5, {}, {{0, 1}}, k80, k80, {{8, 8, 151, 72, clRed}}},
    {"Computer8x8",
     8,
     8,
     {},
     {{4, 5}},
     {50, 100, 150, 200, 250, 300, 350},
     {50, 100, 150, 200, 250, 300, 350},
     {{205, 5, 294, 45, clRed}}},
    {"Human8x8",
     8,
     8,
     {{4, 12}},
     {},
     {50, 100, 150, 200, 250, 300, 350},
     {50, 100, 150, 200, 250, 300, 350},
     {{205, 5, 245, 94, clBlue}}},
    {"Computer5x7", 5, 7, {}, {{5, 6}}, k80, {57, 114, 171, 228, 285, 342}, {{290, 8, 393, 72, clRed}}},
    // 6 x 66 = 396: the strip beyond is white, with no closing line.
    {"Human6x6", 6, 6, {{24, 30}}, {}, {66, 132, 198, 264, 330}, {66, 132, 198, 264, 330}, {{6, 270, 59, 389, clBlue}}},
    {"OneRow", 1, 4, {}, {{1, 2}}, {}, {100, 200, 300}, {{110, 40, 289, 360, clRed}}},
    {"OneColumn", 3, 1, {{0, 1}}, {}, {133, 266}, {}, {{40, 13, 360, 252, clBlue}}},
};

class BoardPictureTest : public UiTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(BoardPictureTest, MatchesPixelForPixel) {
    const PictureCase& c = GetParam();
    Set(QString::number(c.rows), QString::number(c.cols));
    for (auto [a, b] : c.humanMoves) ASSERT_TRUE(Board->Place(a, b, PLAYER_HUMAN));
    for (auto [a, b] : c.computerMoves) ASSERT_TRUE(Board->Place(a, b, PLAYER_COMPUTER));
    Form1->Repaint();
    EXPECT_TRUE(SamePicture(Form1->Image1->Picture(), Compose(c)));
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardPictureTest, ::testing::ValuesIn(kPictures), CaseName());

class PickHighlightTest : public UiTest {};

TEST_F(PickHighlightTest, YellowSquareInThePickedCellUntilTheNextPaint) {
    PictureCase highlighted = kPictures[0];
    highlighted.figures = {{168, 168, 232, 232, clYellow}};
    Play();
    ClickAt(200, 200);  // cell 12
    EXPECT_TRUE(SamePicture(Form1->Image1->Picture(), Compose(highlighted)));
    QTest::qWait(20);  // the screen catches up; nothing repaints the board
    EXPECT_TRUE(SamePicture(Form1->Image1->Picture(), Compose(highlighted)));

    Form1->Repaint();  // any paint of the form draws the board over it
    EXPECT_TRUE(SamePicture(Form1->Image1->Picture(), Compose(kPictures[0])));
    EXPECT_TRUE(Picking);
}

TEST_F(PickHighlightTest, TheScreenShowsThePicture) {
    Play();
    ClickAt(200, 200);
    QTest::qWait(20);
    const QImage screen = Form1->Image1->grab().toImage();
    EXPECT_EQ(screen.pixel(200, 200) & 0xFFFFFF, clYellow);
    EXPECT_EQ(screen.pixel(80, 10) & 0xFFFFFF, clBlack);
}

}  // namespace
