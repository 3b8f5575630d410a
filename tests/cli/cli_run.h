// Runs the command-line program in-process and captures what it prints.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "run_cli.h"

namespace tileblock::cli::testing {

// Calls RunCli with string streams in place of the standard ones, so a test passes input as a
// string and gets the status and both outputs back as values. The Text overloads build expected
// output in the same newline-terminated form.
struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline CliResult RunTool(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    CliResult result;
    result.status = RunCli(args, in, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// The lines joined, each ending in a newline.
inline std::string Text(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// For lists built at run time; an empty list gives "", which matches a command that prints
// nothing.
inline std::string Text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

}  // namespace tileblock::cli::testing
