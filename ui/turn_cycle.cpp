// The human's two-click move on the board picture and the computer's reply.
#include "turn_cycle.h"

#include "UTileBlock.h"
#include "ban.h"
#include "forms/dialogs.h"
#include "game_state.h"
#include "move_list.h"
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
    if (SecondCell == -1 || Board->cells[SecondCell] != 0 || !Board->Place(FirstCell, SecondCell, PLAYER_HUMAN)) {
        Picking = false;
        Repaint();
        return;
    }
    PlayedMoves.Record(PLAYER_HUMAN, FirstCell, SecondCell);
    Picking = false;
    Repaint();  // the human's domino, without the highlight
    ComputerReply(/*endIfHumanIsStuck=*/true);
}

TForm1::ComputerMove TForm1::ThinkComputerMove() {
    const RootValuation valuation = RunThink(ComputerValuation, QStringLiteral("Thinking…"));
    ComputerMove move;
    move.cell = PlayComputerMove(*Board, valuation, move.lines);
    if (move.cell >= 0) PlayedMoves.Record(PLAYER_COMPUTER, move.cell, move.cell + 1);
    return move;
}

void TForm1::ShowComputerMove(const ComputerMove& move, bool endIfHumanIsStuck) {
    if (move.cell < 0) {
        ShowMessage("You win!!");
        Playing = false;  // only once the box has been closed
        return;
    }
    ListBox1->Clear();
    for (const std::string& line : move.lines) ListBox1->Add(line);
    Repaint();
    if (endIfHumanIsStuck && CountMoves(*Board, tileblock::Side::Human) == 0) {
        ShowMessage("Computer win!!");
        Playing = false;
    }
}

void TForm1::ComputerReply(bool endIfHumanIsStuck) { ShowComputerMove(ThinkComputerMove(), endIfHumanIsStuck); }
