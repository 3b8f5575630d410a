// The human's two-click move on the board picture and the computer's reply.
#include "turn_cycle.h"

#include "UTileBlock.h"
#include "ban.h"
#include "forms/dialogs.h"
#include "game.h"
#include "game_state.h"
#include "turn.h"

int HitCell(int x, int y) {
    if (CellWidth <= 0 || CellHeight <= 0 || x < 0 || y < 0) return -1;
    const int col = x / CellWidth;
    const int row = y / CellHeight;
    // Strictly inside: a point on a grid line belongs to no cell.
    if (x == col * CellWidth || y == row * CellHeight || col >= ColCount || row >= RowCount) return -1;
    return row * ColCount + col;
}

void TForm1::Image1MouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int X, int Y) {
    if (!Playing) return;
    int& cell = Picking ? SecondCell : FirstCell;
    cell = HitCell(X, Y);

    if (!Picking) {
        if (FirstCell == -1 || Board->cells[FirstCell] != 0) return;
        Picking = true;
        DrawPickHighlight(FirstCell);
        return;
    }

    // The second click: a cell that is off the board, covered, or does not
    // make a vertical pair with the first drops the pick.
    if (SecondCell == -1 || Board->cells[SecondCell] != 0 || !game_->PlaceHuman(FirstCell, SecondCell)) {
        Picking = false;
        Repaint();
        return;
    }
    Picking = false;
    Repaint();  // the human's domino, without the highlight
    ShowGameState();
    ComputerReply();
}

TForm1::ComputerMove TForm1::ThinkComputerMove() {
    const RootValuation valuation = RunThink(ComputerValuation, tr("Thinking…"));
    ComputerMove move;
    move.cell = game_->PlayComputer(valuation, move.lines);
    return move;
}

void TForm1::ShowComputerMove(const ComputerMove& move) {
    if (move.cell >= 0) {
        ListBox1->Clear();
        listedSide_ = tileblock::Side::Computer;
        for (const std::string& line : move.lines) ListBox1->Add(line);
        Repaint();
    }
    ShowGameState();  // the line says how the game ended while the message is up
    const auto& end = game_->End();
    if (end && end->cause != tileblock::GameEnd::Cause::HumanHadNoMoveToStart) {
        ShowMessage(tileblock::EndMessage(end->winner));
        Playing = false;  // only once the box has been closed
    }
    ShowGameState();
}

void TForm1::ComputerReply() { ShowComputerMove(ThinkComputerMove()); }
