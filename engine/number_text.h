// Numbers and board sizes as people type them, read strictly: the command line's
// options and the game file accept the same forms.
#pragma once

#include <cstdint>
#include <string_view>

namespace tileblock {

// Reads a non-empty run of decimal digits and nothing else (no sign, no
// spaces). On kTooLarge the value is saturated at the largest uint64.
enum class Digits { kOk, kMalformed, kTooLarge };
Digits ReadDigits(std::string_view text, std::uint64_t& value);

// Reads a whole number that fits a signed 32-bit integer, with an optional sign
// and no spaces. False, with `value` untouched, for anything else.
bool ReadInt32(std::string_view text, int& value);

// Reads "RxC" (or "RXC"), each side from kMinBoardSide to kMaxBoardSide. False,
// with `rows` and `cols` untouched, for anything else.
bool ReadBoardSize(std::string_view text, int& rows, int& cols);

}  // namespace tileblock
