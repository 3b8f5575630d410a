/*
 * Draws rectangles and lines pixel by pixel into a QImage owned elsewhere. Both shapes go through
 * Plot and FillSpan, which do the clipping, and the change callback runs once per finished shape,
 * not once per pixel.
 */
#include "forms/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

TCanvas::TCanvas(QImage& image, std::function<void()> changed) : image_(image), changed_(std::move(changed)) {}

void TCanvas::Plot(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
    // Colours carry no alpha, so the top byte is set to make the pixel opaque.
    image_.setPixel(x, y, 0xFF000000u | color);
}

void TCanvas::FillSpan(int x1, int x2, int y, TColor color) {
    if (y < 0 || y >= image_.height()) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, image_.width() - 1);
    for (int x = x1; x <= x2; ++x) image_.setPixel(x, y, 0xFF000000u | color);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int right = x2 - 1;   // last covered column
    const int bottom = y2 - 1;  // last covered row
    // Equal edges cover nothing: x1 = x2 = 5 gives right = 4, and the callback is skipped too.
    if (right < x1 || bottom < y1) return;
    for (int y = y1; y <= bottom; ++y) {
        if (y == y1 || y == bottom) {
            FillSpan(x1, right, y, Pen.Color);
        } else {
            Plot(x1, y, Pen.Color);
            FillSpan(x1 + 1, right - 1, y, Brush.Color);
            Plot(right, y, Pen.Color);
        }
    }
    if (changed_) changed_();
}

void TCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void TCanvas::LineTo(int x, int y) {
    // Bresenham from the current position; the end point itself is left out.
    int cx = penX_;
    int cy = penY_;
    const int dx = std::abs(x - cx);
    const int dy = -std::abs(y - cy);
    const int sx = cx < x ? 1 : -1;
    const int sy = cy < y ? 1 : -1;
    // From (0,0) to (4,2), err starts at 4 - 2 = 2 and the pixels are (0,0), (1,1), (2,1), (3,2).
    // Both tests below use the same e2, so one pass can step on both axes.
    int err = dx + dy;
    while (cx != x || cy != y) {
        Plot(cx, cy, Pen.Color);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            cx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            cy += sy;
        }
    }
    penX_ = x;
    penY_ = y;
    if (changed_) changed_();
}
