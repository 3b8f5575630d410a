// The line under the buttons that says what is going on, and the Game menu's
// items that can act, both kept up with the game after every change.
#include <QAction>
#include <QLabel>

#include "UTileBlock.h"

QString TForm1::StatusText() const {
    using Cause = tileblock::GameEnd::Cause;
    if (!game_->started()) return tr("Press Play to start");
    if (const auto& end = game_->End()) {
        const int moves = end->moves;
        if (end->winner == tileblock::Side::Human)
            return moves == 1 ? tr("You won in 1 move") : tr("You won in %1 moves").arg(moves);
        // A game that ends before the human's first move has no message box:
        // the line is all that says so.
        if (end->cause == Cause::HumanHadNoMoveToStart) return tr("You have no move left");
        return moves == 1 ? tr("The computer won in 1 move") : tr("The computer won in %1 moves").arg(moves);
    }
    return Playing ? tr("Your move") : tr("Press Play to start");
}

void TForm1::ShowGameState() {
    Label9->setText(StatusText());
    TakeBack1->setEnabled(game_->CanTakeBack());
    Redo1->setEnabled(game_->CanRedo());
}
