#include "cli_cost.h"

#include <cmath>

#include "commands/command.h"
#include "options.h"
#include "search.h"
#include "usage_error.h"

namespace tileblock::fuzz {
namespace {

// Solving to the end stays quick up to about this many empty cells.
constexpr int kMostEmptyCellsToSolve = 30;
// A fixed-depth walk visits at most about cells^(level + 2) cells.
constexpr double kMostCellsVisited = 1e6;

}  // namespace

bool CheapEnough(const std::vector<std::string>& args) {
    if (args.empty()) return true;
    const cli::Command* command = nullptr;
    for (const cli::Command& candidate : cli::Commands()) {
        if (candidate.name == args[0]) command = &candidate;
    }
    if (command == nullptr) return true;
    // A game file would be read from the disk; its reader has a fuzz target of
    // its own, and a path like /dev/stdin could wait for ever.
    for (const std::string& arg : args) {
        if (arg.rfind("--game", 0) == 0) return false;
    }
    cli::Options options;
    try {
        options = cli::ParseOptions({args.begin() + 1, args.end()}, command->options, command->name);
    } catch (const cli::UsageError&) {
        return true;
    }
    const int cells = options.rows * options.cols;
    const int empty = cells - 2 * static_cast<int>(options.moves.size());
    if (command->name == "solve" || SearchesToEnd(options.level, empty)) return empty <= kMostEmptyCellsToSolve;
    return std::pow(static_cast<double>(cells), options.level + 2.0) <= kMostCellsVisited;
}

}  // namespace tileblock::fuzz
