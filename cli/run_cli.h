// The whole command-line program behind a function, so tests can drive it
// with string streams.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tileblock::cli {

// Runs tileblock-cli with `args` (the arguments after the program name) and
// returns the exit status: 0 on success, 2 for bad input (after one line on
// `err`, with nothing written to `out`), 1 if the program itself failed, 130
// when Ctrl+C stopped it (after one line on `err`).
// Each call starts from a fresh board and a freshly seeded generator.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// The text printed for --help.
std::string UsageText();

}  // namespace tileblock::cli
