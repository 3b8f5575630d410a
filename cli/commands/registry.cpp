#include "command.h"

namespace tileblock::cli {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"turn", kOptSize | kOptLevel | kOptMoves | kOptGame | kOptDraws | kOptStats,
         "Value every computer move on the board, print one \"cell :value\" line each, play one "
         "of the best, and print \"move: CELL\" (its left cell) or \"move: none\".",
         RunTurn},
        {"hint", kOptSize | kOptLevel | kOptMoves | kOptGame | kOptStats,
         "Value every move of the human (vertical) side, from that side's view, one \"cell "
         ":value\" line each; nothing when it has no move.",
         RunHint},
        {"play", kOptSize | kOptLevel | kOptSecond,
         "Play a whole game in the terminal: you place vertical dominoes by typing the top cell "
         "number (\"undo\" takes back your last move); you move first unless --second.",
         RunPlay},
        {"solve",
         kOptSize | kOptMoves | kOptGame | kOptStats | kOptToMove | kOptAllMoves | kOptMemory | kOptThreads |
             kOptJournal | kOptJobSize | kOptProgress,
         "Tell who wins the position with perfect play: first with the computer to move, then "
         "with the human to move (or for the one side of --to-move); when the side to move wins, "
         "name a winning move (\"winning move: h12\", in the notation of --moves), or all of them "
         "with --all-moves.",
         RunSolve},
    };
    return commands;
}

}  // namespace tileblock::cli
