// Which command lines a fuzz run can afford to carry out.
//
// The fuzzers look for crashes and wrong answers, not for the hours a large
// board at a deep level honestly takes. A command line is run only when its
// search stays small; one that the parser refuses is always cheap.
#pragma once

#include <string>
#include <vector>

namespace tileblock::fuzz {

// `args` as RunCli takes them, the command first.
bool CheapEnough(const std::vector<std::string>& args);

}  // namespace tileblock::fuzz
