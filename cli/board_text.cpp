/*
 * Builds the terminal game's text in memory and returns it as strings. The board is drawn in two
 * passes: both sides' moves first become one mark per cell, then the cells are walked row by row
 * and each mark is written as a field of fixed width. The list layout shares nothing with the
 * board and measures its longest item before placing any.
 */
#include "board_text.h"

#include <algorithm>
#include <string_view>

namespace tileblock::cli {
namespace {

enum class Mark { kFree, kLeft, kRight, kTop, kBottom };

// Appends `piece` right-aligned in a field of `width` characters.
void AppendField(std::string& out, std::string_view piece, std::size_t width) {
    if (piece.size() < width) out.append(width - piece.size(), ' ');
    out += piece;
}

}  // namespace

std::string DrawBoard(const BAN& board) {
    const int cellCount = board.rows * board.cols;
    std::vector<Mark> marks(static_cast<std::size_t>(cellCount), Mark::kFree);
    auto mark = [&](int cell, Mark m) {
        // An index off the board is skipped; on a cell named twice the later mark wins.
        if (cell >= 0 && cell < cellCount) marks[static_cast<std::size_t>(cell)] = m;
    };
    for (int i = 0; i < board.computerCount; ++i) {
        mark(board.computerMoves[static_cast<std::size_t>(i)].first, Mark::kLeft);
        mark(board.computerMoves[static_cast<std::size_t>(i)].second, Mark::kRight);
    }
    for (int i = 0; i < board.humanCount; ++i) {
        mark(board.humanMoves[static_cast<std::size_t>(i)].first, Mark::kTop);
        mark(board.humanMoves[static_cast<std::size_t>(i)].second, Mark::kBottom);
    }

    // Fits the highest index and the two characters of a vertical half: 10 x 10 ends at 99 and
    // gives 2, 11 x 11 ends at 120 and gives 3.
    const std::size_t width = std::max<std::size_t>(2, std::to_string(cellCount - 1).size());
    std::string text;
    for (int r = 0; r < board.rows; ++r) {
        text += "  ";
        for (int c = 0; c < board.cols; ++c) {
            const int cell = r * board.cols + c;
            const Mark m = marks[static_cast<std::size_t>(cell)];
            switch (m) {
                case Mark::kFree:
                    AppendField(text, std::to_string(cell), width);
                    break;
                case Mark::kLeft:
                    text += '<';
                    text.append(width - 1, '=');
                    break;
                case Mark::kRight:
                    text.append(width - 1, '=');
                    text += '>';
                    break;
                case Mark::kTop:
                    AppendField(text, "/\\", width);
                    break;
                case Mark::kBottom:
                    AppendField(text, "\\/", width);
                    break;
            }
            // Filling the gap inside a horizontal domino joins its halves: at width 2 it reads
            // <===>.
            if (c + 1 < board.cols) text += m == Mark::kLeft ? '=' : ' ';
        }
        text += '\n';
    }
    return text;
}

std::string WrapLines(const std::vector<std::string>& items, std::size_t width) {
    // Columns of equal width, so that the values line up under each other.
    std::size_t column = 0;
    for (const std::string& item : items) column = std::max(column, item.size());
    // With width 72 and a longest item of 10, 70 / 13 gives 5 per line. The minimum of 1 keeps the
    // modulo below defined when an item is too wide. The subtraction is unsigned, so width must be
    // at least 2.
    const std::size_t perLine = std::max<std::size_t>(1, (width - 2) / (column + 3));

    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool lineStart = i % perLine == 0;
        const bool lineEnd = (i + 1) % perLine == 0 || i + 1 == items.size();
        text += lineStart ? "  " : "   ";
        text += items[i];
        if (lineEnd) {
            text += '\n';
        } else {
            text.append(column - items[i].size(), ' ');
        }
    }
    return text;
}

}  // namespace tileblock::cli
