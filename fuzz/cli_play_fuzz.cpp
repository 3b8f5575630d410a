// The terminal game's input lines.
//
// Input: a first line of options for `play` separated by spaces (for example
// "--size 4x5 --level 2 --second"), then whatever the player types. The game
// must answer every line and end with its result, an abandoned game, or one
// error line for bad options.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli_cost.h"
#include "cli_outcome.h"
#include "run_cli.h"

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = text.find('\n');
    std::vector<std::string> args{"play"};
    std::istringstream words(text.substr(0, lineEnd));
    for (std::string word; words >> word;) args.push_back(word);
    if (!tileblock::fuzz::CheapEnough(args)) return -1;

    std::istringstream in(lineEnd == std::string::npos ? std::string() : text.substr(lineEnd + 1));
    std::ostringstream out, err;
    const int status = tileblock::cli::RunCli(args, in, out, err);
    tileblock::fuzz::CheckOutcome(status, out.str(), err.str());
    if (status == 0) {
        const std::string& o = out.str();
        if (!EndsWith(o, "You win!!\n") && !EndsWith(o, "Computer win!!\n") && !EndsWith(o, "game abandoned.\n") &&
            !EndsWith(o, "Game abandoned.\n") && o != tileblock::cli::UsageText())
            tileblock::fuzz::Fail("the game ended without a result", o, err.str());
    }
    return 0;
}
