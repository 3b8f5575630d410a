// The board picture: a white 400 x 400 square, the grid, the dominoes and the
// yellow square on a picked cell.
#include "board_drawing.h"

#include "UTileBlock.h"
#include "ban.h"
#include "game_state.h"

int CellEdge(int size, int index, EdgeOffset offset) {
    // Exact integer form of the extended-precision product.
    switch (offset) {
        case EdgeOffset::Tenth:
            return size * (10 * index + 1) / 10;
        case EdgeOffset::NineTenths:
            return size * (10 * index + 9) / 10;
        case EdgeOffset::OneAndNineTenths:
            return size * (10 * index + 19) / 10 - (size % 10 == 0 ? 1 : 0);
    }
    return 0;
}

namespace {

constexpr int kSquare = 400;  // the board square, whatever the picture's size

}  // namespace

void TForm1::FormPaint(TObject* /*Sender*/) {
    TCanvas& canvas = Image1->Canvas();

    canvas.Brush.Color = clWhite;
    canvas.Rectangle(0, 0, kSquare, kSquare);

    // The grid is not stretched: when 400 is not a multiple of the count the
    // last row or column ends short of the square, with no closing line.
    for (int k = 1; k < RowCount; ++k) {
        canvas.MoveTo(0, k * CellHeight);
        canvas.LineTo(kSquare, k * CellHeight);
    }
    for (int k = 1; k < ColCount; ++k) {
        canvas.MoveTo(k * CellWidth, 0);
        canvas.LineTo(k * CellWidth, kSquare);
    }

    if (!Board) return;  // no board before start-up has built one
    using enum EdgeOffset;
    // Each domino is drawn from its top or left cell alone.
    canvas.Brush.Color = clBlue;
    for (int m = 0; m < Board->humanCount; ++m) {
        const int cell = Board->humanMoves[m].first;
        const int r = cell / ColCount;
        const int k = cell % ColCount;
        canvas.Rectangle(CellEdge(CellWidth, k, Tenth), CellEdge(CellHeight, r, Tenth),
                         CellEdge(CellWidth, k, NineTenths), CellEdge(CellHeight, r, OneAndNineTenths));
    }
    canvas.Brush.Color = clRed;
    for (int m = 0; m < Board->computerCount; ++m) {
        const int cell = Board->computerMoves[m].first;
        const int r = cell / ColCount;
        const int k = cell % ColCount;
        canvas.Rectangle(CellEdge(CellWidth, k, Tenth), CellEdge(CellHeight, r, Tenth),
                         CellEdge(CellWidth, k, OneAndNineTenths), CellEdge(CellHeight, r, NineTenths));
    }
    DrawListedMoveOutline();
}

void TForm1::DrawPickHighlight(int cell) {
    using enum EdgeOffset;
    const int r = cell / ColCount;
    const int k = cell % ColCount;
    TCanvas& canvas = Image1->Canvas();
    canvas.Brush.Color = clYellow;
    canvas.Rectangle(CellEdge(CellWidth, k, Tenth), CellEdge(CellHeight, r, Tenth), CellEdge(CellWidth, k, NineTenths),
                     CellEdge(CellHeight, r, NineTenths));
}
