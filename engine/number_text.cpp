/*
 * Strict readers for digits, signed 32-bit integers and board sizes. ReadDigits does the scanning
 * for the other two, which add their own range checks and write the caller's result only once the
 * whole text has passed.
 */
#include "number_text.h"

#include <limits>

#include "ban.h"

namespace tileblock {

Digits ReadDigits(std::string_view text, std::uint64_t& value) {
    value = 0;
    if (text.empty()) return Digits::kMalformed;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    bool tooLarge = false;
    for (const char c : text) {
        if (c < '0' || c > '9') return Digits::kMalformed;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before multiplying. With value 1844674407370955161, digit 5 gives
        // exactly the largest uint64 and is kOk, while digit 6 is too large. Scanning goes on
        // after that, so a later non-digit still makes the text malformed.
        if (tooLarge || value > (kMax - digit) / 10) {
            tooLarge = true;
            value = kMax;
        } else {
            value = value * 10 + digit;
        }
    }
    return tooLarge ? Digits::kTooLarge : Digits::kOk;
}

bool ReadInt32(std::string_view text, int& value) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    // The negative range reaches one further: -2147483648 is accepted, +2147483648 is not.
    // Negation is done in 64 bits, where that magnitude fits.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    if (ReadDigits(text, magnitude) != Digits::kOk || magnitude > limit) return false;
    const auto wide = static_cast<std::int64_t>(magnitude);
    value = static_cast<int>(negative ? -wide : wide);
    return true;
}

namespace {

bool ReadSide(std::string_view text, int& side) {
    std::uint64_t value = 0;
    if (ReadDigits(text, value) != Digits::kOk || value < kMinBoardSide || value > kMaxBoardSide) return false;
    side = static_cast<int>(value);
    return true;
}

}  // namespace

bool ReadBoardSize(std::string_view text, int& rows, int& cols) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int r = 0;
    int c = 0;
    // The split is at the first x, so "5x5x5" leaves "5x5" as the second side and fails, as does
    // the empty side in "5x".
    if (!ReadSide(text.substr(0, x), r) || !ReadSide(text.substr(x + 1), c)) return false;
    rows = r;
    cols = c;
    return true;
}

}  // namespace tileblock
