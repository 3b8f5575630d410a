// tileblock-cli: scripting, analysis and a terminal game on the TileBlock engine.
#include <iostream>
#include <string>
#include <vector>

#include "interrupt.h"
#include "run_cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    tileblock::cli::CatchInterrupts();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    return tileblock::cli::RunCli(args, std::cin, std::cout, std::cerr);
}
