/*
 * Turns text such as "h12,v3" into dominoes on a board, and moves back into text. SplitMoveList
 * cuts the list into views of the caller's text, which must outlive them; ReadMoveWord makes a
 * MoveToken of a word, and PlaceMoveToken tries it on the board. The Placement it returns selects
 * the message in RefusalReason, while a placed token can go on through ToGameMove.
 */
#include "move_notation.h"

#include "number_text.h"

namespace tileblock {

namespace {

constexpr std::string_view kSeparators = " \t,";

// The second cell of the token's domino: to the right for the computer, below
// for the human.
std::uint64_t Step(const BAN& board, const MoveToken& move) {
    return move.player == PLAYER_COMPUTER ? 1 : static_cast<std::uint64_t>(board.cols);
}

std::string BoardName(const BAN& board) {
    return std::to_string(board.rows) + "x" + std::to_string(board.cols) + " board";
}

}  // namespace

std::vector<std::string_view> SplitMoveList(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(kSeparators, pos);
        // Only separators are left, as after the comma in "h12, ", so there is no further word.
        if (start == std::string_view::npos) break;
        std::size_t end = text.find_first_of(kSeparators, start);
        if (end == std::string_view::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        pos = end;
    }
    return words;
}

bool ReadMoveWord(std::string_view word, MoveToken& token) {
    if (word.empty()) return false;
    token.text = std::string(word);
    if (word.front() == 'h') {
        token.player = PLAYER_COMPUTER;
    } else if (word.front() == 'v') {
        token.player = PLAYER_HUMAN;
    } else {
        return false;
    }
    // kTooLarge passes with the cell saturated, so PlaceMoveToken can answer kNoSuchCell. A lone
    // "h" leaves no digits and is malformed.
    return ReadDigits(word.substr(1), token.cell) != Digits::kMalformed;
}

std::string_view MoveNotationHint() { return "expected hK (computer, cells K and K+1) or vK (human, cells K and K+C)"; }

Placement PlaceMoveToken(BAN& board, const MoveToken& move) {
    const auto cellCount = static_cast<std::uint64_t>(board.rows) * static_cast<std::uint64_t>(board.cols);
    // This test comes before the step is added: a saturated cell plus 1 would wrap to 0 and look
    // like a valid index.
    if (move.cell >= cellCount) return Placement::kNoSuchCell;
    const std::uint64_t other = move.cell + Step(board, move);
    // Both cells must lie on the board before they are handed to Place as ints.
    if (other >= cellCount) return Placement::kNotFree;
    // Row ends are not checked here: h4 on a 5x5 board gives cells 4 and 5, both below 25, so the
    // pair reaches Place, whose answer decides.
    const bool placed = board.Place(static_cast<int>(move.cell), static_cast<int>(other), move.player);
    return placed ? Placement::kPlaced : Placement::kNotFree;
}

std::string RefusalReason(const BAN& board, const MoveToken& move, Placement placement) {
    if (placement == Placement::kNoSuchCell) {
        return "there is no cell " + std::to_string(move.cell) + " on this " + BoardName(board);
    }
    const bool horizontal = move.player == PLAYER_COMPUTER;
    return "cells " + std::to_string(move.cell) + " and " + std::to_string(move.cell + Step(board, move)) +
           " are not a free " + (horizontal ? "horizontal" : "vertical") + " pair on this " + BoardName(board);
}

GameMove ToGameMove(const MoveToken& move) { return {SideOfPlayer(move.player), static_cast<int>(move.cell)}; }

std::string FormatMove(const GameMove& move) {
    std::string text(1, move.side == Side::Computer ? 'h' : 'v');
    text += std::to_string(move.cell);
    return text;
}

}  // namespace tileblock
