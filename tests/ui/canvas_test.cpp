// The canvas draws by its own pixel conventions, shown here on tiny pictures:
// '.' white, '#' the pen (black), 'r' the brush (red).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QImage>

#include "case_name.h"
#include "forms/canvas.h"

namespace {

// Runs paint on a white picture and returns it as one string for each row, top row first. The
// brush is made red before paint runs, but the pen is left as the canvas sets it up, so each '#'
// also checks that the default pen is black. Rectangle(1, 1, 5, 4), for example, frames columns 1
// to 4 and rows 1 to 3 and fills columns 2 and 3 of row 2, which gives ".#rr#.".
std::vector<std::string> Draw(int width, int height, const std::function<void(TCanvas&)>& paint) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(image);
    canvas.Brush.Color = clRed;
    paint(canvas);
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            // pixel() gives an RGB32 pixel with its alpha byte at 0xFF, so the mask is needed
            // before the comparison with plain colour values. Any colour but the three becomes
            // '?', which no expected picture holds, so a blended or wrong colour fails the case.
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            row += c == 0xFFFFFF ? '.' : c == 0x000000 ? '#' : c == clRed ? 'r' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// expected must hold five strings of six characters, as each case is painted on a picture 6 wide
// and 5 high.
struct CanvasCase {
    const char* name;
    std::function<void(TCanvas&)> paint;
    std::vector<std::string> expected;
};

// GoogleTest finds this by its name and prints a failing case through it instead of dumping the
// bytes of the struct.
void PrintTo(const CanvasCase& c, std::ostream* os) { *os << c.name; }

class CanvasTest : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasTest, DrawsExactPixels) { EXPECT_EQ(Draw(6, 5, GetParam().paint), GetParam().expected); }

// One case to a line pair: the figure drawn and the pixels it gives.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Conventions, CanvasTest,
    ::testing::Values(
        // The right and bottom coordinates lie just outside the figure.
        CanvasCase{"RectangleCoversX1ToX2Less1", [](TCanvas& c) { c.Rectangle(1, 1, 5, 4); },
                   {"......", ".####.", ".#rr#.", ".####.", "......"}},
        CanvasCase{"RectangleWithCornersSwapped", [](TCanvas& c) { c.Rectangle(5, 4, 1, 1); },
                   {"......", ".####.", ".#rr#.", ".####.", "......"}},
        CanvasCase{"RectangleOfOnePixel", [](TCanvas& c) { c.Rectangle(2, 2, 3, 3); },
                   {"......", "......", "..#...", "......", "......"}},
        CanvasCase{"RectangleOfNoWidth", [](TCanvas& c) { c.Rectangle(2, 1, 2, 4); },
                   {"......", "......", "......", "......", "......"}},
        CanvasCase{"RectangleClippedAtTheEdges", [](TCanvas& c) { c.Rectangle(-2, -2, 3, 8); },
                   {"rr#...", "rr#...", "rr#...", "rr#...", "rr#..."}},
        // LineTo stops before its end point.
        CanvasCase{"HorizontalLine", [](TCanvas& c) { c.MoveTo(0, 2); c.LineTo(4, 2); },
                   {"......", "......", "####..", "......", "......"}},
        CanvasCase{"VerticalLineUpward", [](TCanvas& c) { c.MoveTo(3, 4); c.LineTo(3, 0); },
                   {"......", "...#..", "...#..", "...#..", "...#.."}},
        CanvasCase{"LinesGoOnFromTheEndPoint",
                   [](TCanvas& c) { c.MoveTo(0, 0); c.LineTo(3, 0); c.LineTo(3, 3); },
                   {"####..", "...#..", "...#..", "......", "......"}},
        CanvasCase{"DiagonalLine", [](TCanvas& c) { c.MoveTo(0, 0); c.LineTo(4, 4); },
                   {"#.....", ".#....", "..#...", "...#..", "......"}},
        CanvasCase{"LineBeyondThePictureIsClipped",
                   [](TCanvas& c) { c.MoveTo(-3, 1); c.LineTo(400, 1); },
                   {"......", "######", "......", "......", "......"}}),
    CaseName());
// clang-format on

TEST(CanvasPen, EndsWhereTheLastLineEnded) {
    // The picture is not filled first: the test reads the pen's position and no pixel.
    QImage image(4, 4, QImage::Format_RGB32);
    TCanvas canvas(image);
    canvas.MoveTo(1, 2);
    // The pen rests on the end point itself, x = 3, though the last pixel drawn is at x = 2.
    canvas.LineTo(3, 2);
    EXPECT_EQ(canvas.PenX(), 3);
    EXPECT_EQ(canvas.PenY(), 2);
}

}  // namespace
