/*
 * Keeps a proof's settled positions in an append-only text file and reads them back. Opening a
 * JournalFile reads the whole file, has ParseJournal check it, compares its header with the
 * caller's, and only then writes: first the mark that closes a torn line, then the header if there
 * is none. Append later formats entries with FormatEntry, whose output ReadEntry must accept, so
 * the two have to change together. Failures surface as JournalError.
 */
#include "journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace proof {
namespace {

constexpr std::string_view kMagic = "tileblock-journal 1 ";
constexpr std::string_view kTornMark = " #torn";

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool ReadCount(std::string_view text, std::uint64_t& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Seconds as written: digits, optionally a point and more digits.
bool ReadSeconds(std::string_view text, double& value) {
    // Without a point, substr takes the whole text. The digit checks come first because from_chars
    // alone would also accept forms such as "inf", "nan" or "1e5".
    const std::size_t point = text.find('.');
    if (!AllDigits(text.substr(0, point))) return false;
    if (point != std::string_view::npos && !AllDigits(text.substr(point + 1))) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ReadEntry(std::string_view line, Settled& entry) {
    std::string_view fields[5];
    for (int i = 0; i < 5; ++i) {
        const std::size_t space = line.find(' ');
        // The first four fields must be followed by a space and the fifth must not, so a line with
        // four or six fields fails. A doubled space produces an empty field, which the checks
        // below refuse.
        if ((space == std::string_view::npos) != (i == 4)) return false;
        fields[i] = line.substr(0, space);
        line = i == 4 ? std::string_view{} : line.substr(space + 1);
    }
    // Hex digits are accepted in lower case only. On a false return the entry may be partly
    // filled; ParseJournal throws then and drops it.
    if (fields[0].empty() || fields[0].find_first_not_of("0123456789abcdef") != std::string_view::npos) return false;
    entry.key = std::string(fields[0]);
    if (fields[1] == "computer") {
        entry.toMove = Side::Computer;
    } else if (fields[1] == "human") {
        entry.toMove = Side::Human;
    } else {
        return false;
    }
    if (fields[2] == "wins") {
        entry.outcome = JobOutcome::ToMoveWins;
    } else if (fields[2] == "loses") {
        entry.outcome = JobOutcome::ToMoveLoses;
    } else if (fields[2] == "gave-up") {
        entry.outcome = JobOutcome::GaveUp;
    } else {
        return false;
    }
    return AllDigits(fields[3]) && ReadCount(fields[3], entry.positions) && ReadSeconds(fields[4], entry.seconds);
}

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

JournalContents ParseJournal(std::string_view text) {
    JournalContents contents;
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // An unfinished line is never parsed, even if it looks whole: "1.532" cut to "1.5" would
        // still read as valid seconds.
        if (end == std::string_view::npos) {
            contents.tornTail = true;
            contents.tornText = std::string(text.substr(start));
            break;
        }
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // Skipped before the header test, so a first line that was torn and closed is not taken
        // for the header. It has already been counted, which keeps the line numbers in messages
        // true to the file.
        if (EndsWith(line, kTornMark)) continue;
        if (contents.header.empty()) {
            if (line.substr(0, kMagic.size()) != kMagic) {
                throw JournalError("line " + std::to_string(number) + " is not the first line of a journal");
            }
            contents.header = std::string(line);
            continue;
        }
        Settled entry;
        if (!ReadEntry(line, entry)) throw JournalError("line " + std::to_string(number) + " is damaged");
        contents.entries.push_back(std::move(entry));
    }
    return contents;
}

std::string FormatHeader(int rows, int cols, const std::string& moves, const std::string& toMove) {
    return std::string(kMagic) + "size " + std::to_string(rows) + "x" + std::to_string(cols) + " moves " +
           (moves.empty() ? "-" : moves) + " to-move " + toMove;
}

std::string FormatEntry(const Settled& entry) {
    // Indexed by the numeric value of JobOutcome, so the order here must follow its enumerators.
    static constexpr const char* kResults[] = {"wins", "loses", "gave-up"};
    // Room for the largest double written out in full (309 digits) and 3 decimals.
    char seconds[400];
    // Negative, NaN and huge times are written as 0.000, since ReadSeconds takes neither a sign
    // nor "nan" and would make the line count as damaged at the next opening.
    std::snprintf(seconds, sizeof seconds, "%.3f", entry.seconds >= 0 && entry.seconds <= 1e300 ? entry.seconds : 0.0);
    return entry.key + (entry.toMove == Side::Computer ? " computer " : " human ") +
           kResults[static_cast<int>(entry.outcome)] + ' ' + std::to_string(entry.positions) + ' ' + seconds;
}

JournalFile::JournalFile(const std::string& path, const std::string& header) {
    // O_APPEND puts each write at the end of the file, wherever reading has left the offset.
    fd_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) throw JournalError(SystemError("cannot open it for writing"));
    // A constructor that throws never gets its destructor run, so the descriptor has to be closed
    // in the handler below.
    try {
        std::string text;
        char buffer[1 << 16];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw JournalError(SystemError("cannot read it"));
            if (got == 0) break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        contents_ = ParseJournal(text);
        if (!contents_.header.empty() && contents_.header != header) {
            // Cutting off kMagic is valid because ParseJournal stores only headers that begin with
            // it.
            throw JournalError("it is the journal of another proof (" + contents_.header.substr(kMagic.size()) + ")");
        }
        // A first line cut short is ours only if it is the start of our header.
        if (contents_.header.empty() && contents_.tornTail && header.rfind(contents_.tornText, 0) != 0) {
            throw JournalError("it is not a journal");
        }
        // The mark must go before the header. A file holding just "tileblock-jour" becomes
        // "tileblock-jour #torn" followed by a full header line; in the other order the header
        // would be glued to the fragment. contents_ is not updated by these writes, so its header
        // stays empty for a new journal.
        if (contents_.tornTail) WriteLine(std::string(kTornMark));
        if (contents_.header.empty()) WriteLine(header);
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

JournalFile::~JournalFile() {
    if (fd_ >= 0) ::close(fd_);
}

void JournalFile::Append(const std::vector<Settled>& entries) {
    // If a write throws, the entries before it are already in the file.
    for (const Settled& entry : entries) WriteLine(FormatEntry(entry));
}

// One write(2) per line, so that a kill leaves whole lines (a crash of the machine
// may still cut one short: the reader expects that). fdatasync after each line: lines
// come at the pace of jobs, seconds apart, so the sync costs nothing noticeable, and
// a power cut then loses no settled position.
void JournalFile::WriteLine(const std::string& line) {
    // The newline is part of the same buffer, so text and line end go out together; without it the
    // next opening would treat the line as torn.
    const std::string text = line + '\n';
    std::size_t done = 0;
    // write may accept fewer bytes than asked, in which case the loop sends the rest from where it
    // stopped. After EINTR nothing was written, so done stays as it is.
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd_, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) throw JournalError(SystemError("cannot write to it"));
        done += static_cast<std::size_t>(wrote);
    }
    ::fdatasync(fd_);
}

}  // namespace proof
