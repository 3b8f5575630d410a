/*
 * Builds the quoted text byte by byte, so a newline comes out as \x0a; the limit counts bytes
 * before escaping.
 */
#include "quoted.h"

#include <cstdio>

namespace tileblock {

std::string Quoted(std::string_view text) {
    constexpr std::size_t kMaxShown = 60;
    const bool cut = text.size() > kMaxShown;
    if (cut) text = text.substr(0, kMaxShown);

    std::string result = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            result += escaped;
        } else {
            result += c;
        }
    }
    result += cut ? "...\"" : "\"";
    return result;
}

}  // namespace tileblock
