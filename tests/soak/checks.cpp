// The invariants the soak checks after every event.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QListWidget>

#include <utility>

#include "UTileBlock.h"
#include "ban.h"
#include "forms/colors.h"
#include "game_state.h"
#include "soak.h"

namespace soak {
namespace {

// Written as 0xRRGGBB, the form a pixel has once its alpha byte is masked off.
constexpr TColor kListedMoveOutline = 0x00A000;

// The counts, the cell sizes and the board describe the same game.
std::string CheckGameState() {
    // Each check returns an empty text when all is well and otherwise describes the first fault
    // found. This null test must come first, since the next lines read through Board.
    if (Board == nullptr) return "there is no board";
    if (Board->rows != RowCount || Board->cols != ColCount)
        return "the board is " + std::to_string(Board->rows) + "x" + std::to_string(Board->cols) +
               " but the counts say " + std::to_string(RowCount) + "x" + std::to_string(ColCount);
    // Tested before the divisions below, which a count of zero would break.
    if (RowCount < 1 || ColCount < 1) return "a board without cells";
    // Whole-number division: 7 columns give cells 57 wide, which together span 399 pixels, not
    // 400.
    if (CellHeight != 400 / RowCount || CellWidth != 400 / ColCount) return "the cell sizes disagree with the counts";
    if (Picking && (FirstCell < 0 || FirstCell >= RowCount * ColCount)) return "a pick without a cell";
    const tileblock::Game& game = Form1->CurrentGame();
    // Compares addresses: an equal copy of the game's board would fail too.
    if (Board != &game.board()) return "the engine's board is not the game's";
    if (Form1->Label9->text() != Form1->StatusText()) return "the status line is behind the game";
    if (Form1->TakeBack1->isEnabled() != game.CanTakeBack()) return "Take back is enabled where it cannot act, or not";
    if (Form1->Redo1->isEnabled() != game.CanRedo()) return "Redo is enabled where it cannot act, or not";
    return {};
}

// Every logged pair is a domino of its side, no two share a cell, and a cell
// is covered exactly when a logged pair names it.
std::string CheckBoardAgainstLogs() {
    const BAN& b = *Board;
    // What the cells should hold according to the logs alone. Both calls of mark fill it, so a
    // computer domino crossing a human one is caught as well as two of the same side.
    std::vector<int> expected(b.cells.size(), 0);
    auto mark = [&](const std::vector<MovePair>& log, int count, int player, int step) -> std::string {
        // A domino takes two cells, so a 5x5 board has room for at most 12 of one side. Only the
        // first count entries of the log are read.
        if (count < 0 || count > b.CellCount() / 2) return "a move count out of range";
        for (int i = 0; i < count; ++i) {
            const MovePair m = log[i];
            // The step is 1 for the computer's horizontal dominoes and a row's length for the
            // human's vertical ones. The remainder catches a horizontal pair that wraps: with 5
            // columns, cells 4 and 5 differ by 1, but 5 % 5 is 0, so they lie on different rows.
            // The range tests also keep the indexing below within the board.
            if (m.first < 0 || m.second != m.first + step || m.second >= b.CellCount() ||
                (player == PLAYER_COMPUTER && m.second % b.cols == 0))
                return "a logged pair that is no domino of its side";
            for (const int cell : {m.first, m.second}) {
                if (expected[cell] != 0) return "two logged pairs share cell " + std::to_string(cell);
                expected[cell] = player;
            }
        }
        return {};
    };
    if (std::string wrong = mark(b.computerMoves, b.computerCount, PLAYER_COMPUTER, 1); !wrong.empty()) return wrong;
    if (std::string wrong = mark(b.humanMoves, b.humanCount, PLAYER_HUMAN, b.cols); !wrong.empty()) return wrong;
    // Works in both directions: a covered cell that no pair names and a named cell left empty both
    // differ here.
    if (expected != b.cells) return "the cells disagree with the move logs";
    return {};
}

// The board picture shows the board and nothing else: only the board's
// colours; red only on the computer's cells, blue only on the human's, yellow
// only on the picked cell; and a mark on every domino when cells are large
// enough to tell.
std::string CheckPicture() {
    if (!Form1->Image1->HasPicture()) return {};
    const QImage& picture = Form1->Image1->Picture();
    // Most events change neither the picture nor what it should show.
    static qint64 checkedPicture = 0;
    static std::vector<int> checkedCells;
    static std::pair<bool, int> checkedPick;
    // The key changes whenever the image is altered, so an equal key with equal cells and pick
    // lets the scan of every pixel be skipped.
    if (picture.cacheKey() == checkedPicture && Board->cells == checkedCells &&
        checkedPick == std::make_pair(Picking, FirstCell))
        return {};
    checkedPicture = picture.cacheKey();
    checkedCells = Board->cells;
    checkedPick = {Picking, FirstCell};
    if (picture.size() != QSize(398, 398)) return "the board picture changed its size";
    const int cells = RowCount * ColCount;
    for (int y = 0; y < picture.height(); ++y) {
        // Reading the line as QRgb holds only for a picture with 32-bit pixels.
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const TColor colour = line[x] & 0xFFFFFF;
            // White and black may stand anywhere, so this scan cannot notice a domino that was
            // never drawn; the probes at the end do that.
            if (colour == clWhite || colour == clBlack) continue;
            const int col = x / CellWidth, row = y / CellHeight;
            // Rounded-down cells may stop short of the picture's edge: 150 columns are 2 pixels
            // wide and end at 300, so x = 350 gives column 175 and cell -1, off the board.
            const int cell = col < ColCount && row < RowCount ? row * ColCount + col : -1;
            const std::string where = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (colour == clRed || colour == clBlue) {
                const int owner = colour == clRed ? PLAYER_COMPUTER : PLAYER_HUMAN;
                if (cell < 0 || cell >= cells || Board->cells[cell] != owner)
                    return std::string(colour == clRed ? "red" : "blue") + " drawn off its side's cells" + where;
            } else if (colour == clYellow) {
                if (!Picking || cell != FirstCell) return "yellow drawn off the picked cell" + where;
            } else if (colour == kListedMoveOutline) {
                // Only the presence of a selected line is tested, not where the outline lies.
                if (Form1->ListBox1->selectedItems().isEmpty()) return "an outline without a selected line" + where;
            } else {
                return "a colour the board does not use" + where;
            }
        }
    }
    // More than 40 rows or columns make cells under 10 pixels, and the probes are skipped.
    if (CellWidth < 10 || CellHeight < 10) return {};
    auto drawn = [&](const std::vector<MovePair>& log, int count, TColor colour) -> std::string {
        for (int i = 0; i < count; ++i) {
            const int cell = log[i].first;
            // The middle of the domino's first cell, its left or upper one. On a 5x5 board cell 7
            // is column 2 of row 1, so the probe is at (200, 120).
            const int x = (cell % ColCount) * CellWidth + CellWidth / 2,
                      y = (cell / ColCount) * CellHeight + CellHeight / 2;
            if (x < picture.width() && y < picture.height() && (picture.pixel(x, y) & 0xFFFFFF) != colour)
                return "the domino on cell " + std::to_string(cell) + " is not drawn";
        }
        return {};
    };
    if (std::string wrong = drawn(Board->computerMoves, Board->computerCount, clRed); !wrong.empty()) return wrong;
    return drawn(Board->humanMoves, Board->humanCount, clBlue);
}

// The flags combine, and a message passes if it fits one of the kinds set. The texts are matched
// literally, so rewording a message in the window means changing it here too.
bool Allowed(const std::string& message, MayShow mayShow) {
    if ((mayShow & MayShow::GameEnd) != 0 && (message == "You win!!" || message == "Computer win!!")) return true;
    if ((mayShow & MayShow::FileError) != 0 && message.find("damaged.tileblock is not a game") != std::string::npos)
        return true;
    // The first text is looked for anywhere in the message, while rfind from position 0 accepts
    // the other two only at its start.
    return (mayShow & MayShow::NumberBoxError) != 0 &&
           (message.find("' is not a valid integer value") != std::string::npos ||
            message.rfind("The number of rows must be from 1 to 200", 0) == 0 ||
            message.rfind("The number of columns must be from 1 to 200", 0) == 0);
}

}  // namespace

// Gives an empty text when everything holds, else the first fault. The order matters: the window
// must exist before its members are read, and CheckGameState establishes the board and the counts
// that the later checks index and divide by.
std::string CheckInvariants(const Soak& soak, MayShow mayShow) {
    for (const std::string& message : soak.messages) {
        // Texts typed into the boxes can run to 20000 characters, so a message is cut to 200 in
        // the report.
        if (!Allowed(message, mayShow)) return "unexpected message: \"" + message.substr(0, 200) + "\"";
    }
    if (Form1 == nullptr || !Form1->isVisible()) return "the main window is gone";
    if (std::string wrong = CheckGameState(); !wrong.empty()) return wrong;
    if (std::string wrong = CheckBoardAgainstLogs(); !wrong.empty()) return wrong;
    return CheckPicture();
}

}  // namespace soak
