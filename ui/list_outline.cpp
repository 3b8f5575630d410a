// The list of scored moves explained: its tooltip says what a line means, and
// the move of the selected line is outlined on the board until the
// selection goes.
#include <QListWidget>

#include "UTileBlock.h"
#include "forms/canvas.h"
#include "game_state.h"

namespace {

constexpr TColor kOutline = 0x00A000;  // green: neither side's colour nor the pick's

}  // namespace

void TForm1::ExplainList() {
    ListBox1->setToolTip(
        tr("Each line is a move and its value, \"cell :value\": the cell is the move's top or left cell, counted row "
           "by row from 0 at the top left. Larger values are better for the computer in its list and for you in a "
           "hint; 1000 is a win that cannot be stopped, -1000 a loss that cannot be avoided. Select a line to see its "
           "move on the board."));
    QObject::connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] {
        Repaint();
        if (Picking && FirstCell >= 0) DrawPickHighlight(FirstCell);  // a selection is no move: the pick stays
    });
}

void TForm1::DrawListedMoveOutline() {
    const QListWidgetItem* item = ListBox1->currentItem();
    if (item == nullptr || !item->isSelected() || Board == nullptr) return;
    bool number = false;
    const int cell = item->text().section(QLatin1Char(' '), 0, 0).toInt(&number);
    if (!number || cell < 0 || cell >= RowCount * ColCount) return;
    const bool horizontal = listedSide_ == tileblock::Side::Computer;
    const int row = cell / ColCount;
    const int col = cell % ColCount;
    if ((horizontal && col + 1 >= ColCount) || (!horizontal && row + 1 >= RowCount)) return;

    // Two pixels wide, just inside the grid lines around the pair's two cells.
    const int left = col * CellWidth + 1;
    const int top = row * CellHeight + 1;
    const int right = (col + (horizontal ? 2 : 1)) * CellWidth - 2;
    const int bottom = (row + (horizontal ? 1 : 2)) * CellHeight - 2;
    TCanvas& canvas = Image1->Canvas();
    canvas.Pen.Color = kOutline;
    for (int inset = 0; inset < 2; ++inset) {
        canvas.MoveTo(left + inset, top + inset);
        canvas.LineTo(right - inset, top + inset);
        canvas.LineTo(right - inset, bottom - inset);
        canvas.LineTo(left + inset, bottom - inset);
        canvas.LineTo(left + inset, top + inset);
    }
    canvas.Pen.Color = clBlack;
}
