// The board as text for the terminal game.
#pragma once

#include <string>
#include <vector>

#include "ban.h"

namespace tileblock::cli {

// One line per row. A free cell shows its own index, so the player can read off
// the number to type; the computer's dominoes read <==> across two cells and the
// player's read /\ over \/ down two cells. Every line ends with a newline.
std::string DrawBoard(const BAN& board);

// The scored lines laid out in indented columns, several to a line, for the
// game transcript.
std::string WrapLines(const std::vector<std::string>& items, std::size_t width = 72);

}  // namespace tileblock::cli
