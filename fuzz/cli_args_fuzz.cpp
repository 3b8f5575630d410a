// The command line's whole argument vector, as main hands it to RunCli.
//
// Input: the arguments one after another, each ended by a NUL byte (the one
// byte an argument cannot hold). Standard input is empty, so the terminal game
// ends at once.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli_cost.h"
#include "cli_outcome.h"
#include "run_cli.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);
    if (!tileblock::fuzz::CheapEnough(args)) return -1;

    std::istringstream in;
    std::ostringstream out, err;
    const int status = tileblock::cli::RunCli(args, in, out, err);
    tileblock::fuzz::CheckOutcome(status, out.str(), err.str());
    return 0;
}
