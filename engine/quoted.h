// Quoting what a user typed or a file held inside a one-line message.
#pragma once

#include <string>
#include <string_view>

namespace tileblock {

// The text in double quotes, safe to print inside a one-line message: control
// characters, quotes and backslashes are escaped and very long text is cut.
std::string Quoted(std::string_view text);

}  // namespace tileblock
