// The one kind of failure the command line reports to its user: bad input.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tileblock::cli {

// Thrown for anything wrong with what the user typed. RunCli prints the message
// as one line on standard error and exits with status 2, so every message names
// the offending text (through Quoted) and never contains a line break.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text in double quotes, safe to print inside a one-line message: control
// characters, quotes and backslashes are escaped and very long text is cut.
std::string Quoted(std::string_view text);

}  // namespace tileblock::cli
