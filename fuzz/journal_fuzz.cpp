// The journal reader against a plain model of the format: any bytes, read as a
// journal's text, give the same header, positions, torn tail or the same named
// fault; and every position read back is written out and read again unchanged.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "journal.h"

namespace {

// When error is set, contents holds just what was read before the faulty line and is not compared.
struct Model {
    std::string error;  // empty when the text is read
    proof::JournalContents contents;
};

// Compares as text, so no conversion can overflow: leading zeros are dropped, a shorter number is
// smaller, and at equal length text order is numeric order. 00018446744073709551616 loses its
// zeros, has the same 20 digits as the limit and is refused for its last digit. Expects digits
// only.
bool FitsInUint64(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return true;
    const std::string significant = digits.substr(first);
    const std::string most = "18446744073709551615";
    return significant.size() < most.size() || (significant.size() == most.size() && significant <= most);
}

// The format as its documentation states it, line by line with regular expressions.
Model Read(const std::string& text) {
    static const std::regex entry("([0-9a-f]+) (computer|human) (wins|loses|gave-up) ([0-9]+) ([0-9]+(\\.[0-9]+)?)");
    Model model;
    std::vector<std::string> lines;
    std::string current;
    // Only text ended by a newline becomes a line; what is left after the last newline is the torn
    // tail, which is kept but never parsed.
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        model.contents.tornTail = true;
        model.contents.tornText = current;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string number = std::to_string(i + 1);
        if (line.size() >= 6 && line.compare(line.size() - 6, 6, " #torn") == 0) continue;
        if (model.contents.header.empty()) {
            if (line.rfind("tileblock-journal 1 ", 0) != 0) {
                model.error = "line " + number + " is not the first line of a journal";
                return model;
            }
            model.contents.header = line;
            continue;
        }
        std::smatch m;
        const bool matches = std::regex_match(line, m, entry);
        // Seconds beyond what a double holds (either way) are damage too.
        errno = 0;
        // strtod sets errno on a range error but never clears it, hence the reset before it.
        // Without a match nothing is converted, and the test below stops before it looks at the
        // groups.
        const double seconds = matches ? std::strtod(m[5].str().c_str(), nullptr) : 0;
        if (!matches || !FitsInUint64(m[4].str()) || errno == ERANGE) {
            model.error = "line " + number + " is damaged";
            return model;
        }
        proof::Settled settled;
        settled.key = m[1].str();
        settled.toMove = m[2].str() == "computer" ? proof::Side::Computer : proof::Side::Human;
        settled.outcome = m[3].str() == "wins"    ? proof::JobOutcome::ToMoveWins
                          : m[3].str() == "loses" ? proof::JobOutcome::ToMoveLoses
                                                  : proof::JobOutcome::GaveUp;
        // Cannot overflow: FitsInUint64 has already accepted these digits.
        settled.positions = std::strtoull(m[4].str().c_str(), nullptr, 10);
        settled.seconds = seconds;
        model.contents.entries.push_back(settled);
    }
    // A text with no complete line gets here too, with an empty header and no error.
    return model;
}

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s\n--- text ---\n%s\n---\n", what, text.c_str());
    std::abort();
}

// Leaves out the seconds, so the read-back check does not depend on them; the comparison with the
// model tests them separately.
bool Same(const proof::Settled& a, const proof::Settled& b) {
    return a.key == b.key && a.toMove == b.toMove && a.outcome == b.outcome && a.positions == b.positions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Model model = Read(text);
    proof::JournalContents read;
    try {
        read = proof::ParseJournal(text);
    } catch (const proof::JournalError& error) {
        // Also catches a refusal of text the model accepts, since model.error is then empty and
        // differs from the message.
        if (model.error != error.what()) Fail(("reader refused: " + std::string(error.what())).c_str(), text);
        return 0;
    }
    if (!model.error.empty()) Fail(("reader accepted, model refused: " + model.error).c_str(), text);
    // The equal entry counts checked here let the loop below index both lists with i.
    if (read.header != model.contents.header || read.tornTail != model.contents.tornTail ||
        read.tornText != model.contents.tornText || read.entries.size() != model.contents.entries.size()) {
        Fail("header, torn tail or number of positions differ", text);
    }
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
        const proof::Settled& entry = read.entries[i];
        if (!Same(entry, model.contents.entries[i]) || entry.seconds != model.contents.entries[i].seconds) {
            Fail("a position differs", text);
        }
        // Each entry is read back alone behind the header, with a newline so that it is not taken
        // for a torn tail. A JournalError thrown here is not caught and ends the run as a failure.
        const proof::JournalContents again = proof::ParseJournal(read.header + "\n" + proof::FormatEntry(entry) + "\n");
        if (again.entries.size() != 1 || !Same(again.entries[0], entry)) Fail("a position does not read back", text);
    }
    return 0;
}
