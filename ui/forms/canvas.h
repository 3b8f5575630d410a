// A pixel-exact drawing surface over an in-memory image.
//
// Conventions, whatever the platform's own painter would do:
//  - Rectangle(X1, Y1, X2, Y2) covers x = X1 .. X2-1 and y = Y1 .. Y2-1; its
//    outermost pixels are drawn with the pen and the rest filled with the brush.
//  - LineTo draws from the current position up to, but not including, the end
//    point, which becomes the current position.
//  - No antialiasing; whatever falls outside the image is clipped.
// The pen is always black and one pixel wide.
#pragma once

#include <functional>

#include <QImage>

#include "forms/colors.h"

struct TBrush {
    TColor Color = clWhite;
};

struct TPen {
    TColor Color = clBlack;
};

class TCanvas {
public:
    // The canvas draws on `image`, which must outlive it. `changed` runs after
    // every drawing operation (the owner uses it to schedule a screen update).
    TCanvas(QImage& image, std::function<void()> changed = {});

    TBrush Brush;
    TPen Pen;

    void Rectangle(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    int PenX() const { return penX_; }
    int PenY() const { return penY_; }

private:
    void Plot(int x, int y, TColor color);
    void FillSpan(int x1, int x2, int y, TColor color);  // x1..x2 inclusive

    QImage& image_;
    std::function<void()> changed_;
    int penX_ = 0;
    int penY_ = 0;
};
