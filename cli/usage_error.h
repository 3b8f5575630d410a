// The one kind of failure the command line reports to its user: bad input.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "quoted.h"

namespace tileblock::cli {

// Thrown for anything wrong with what the user typed. RunCli prints the message
// as one line on standard error and exits with status 2, so every message names
// the offending text (through Quoted) and never contains a line break.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tileblock::cli
