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

// Called inside a catch block: reports the exception being handled as `program`
// reports a failed command, one line on `err`, and returns the status: 2 for bad
// input, 1 for anything else. Rethrows what is neither.
int ReportFailure(const char* program, std::ostream& err);

// The text printed for --help.
std::string UsageText();

}  // namespace tileblock::cli
