// The journal of a proof: one text line per settled position, appended as it
// happens, so that a proof stopped by a kill, a crash or Ctrl+C goes on where it was.
//
// The format (UTF-8 text, '\n' ends every line, fields separated by one space):
//
//   tileblock-journal 1 size RxC moves LIST to-move SIDE
//       The first line: the proof's board. LIST is the dominoes placed before the
//       proof in --moves notation joined by commas ("h12,v3"), or "-" for none;
//       SIDE is computer, human or both.
//   KEY SIDE RESULT POSITIONS SECONDS
//       One position: KEY its CanonicalKey (position_key.h), SIDE the side to move
//       (computer or human), RESULT "wins" or "loses" (for the side to move) or
//       "gave-up" (a job ran out of budget on it, and it was opened one move deeper),
//       POSITIONS the positions its job searched and SECONDS its job's time (both 0
//       for a position settled by its children rather than by a job of its own).
//
// Lines are only ever appended, each by one write(2). A line ending in " #torn" is
// one that a crash cut short, closed when the journal was opened again: it is
// skipped. The writer never rewrites or shortens the file.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "proof_manager.h"

namespace proof {

// A journal that cannot be used: the message is one line, without the file's name.
class JournalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a journal's text holds.
struct JournalContents {
    std::string header;            // the first line, without its newline; empty for an empty file
    std::vector<Settled> entries;  // the position lines, in file order
    bool tornTail = false;         // the text ended in a line without its newline (ignored)
    std::string tornText;          // that line
};

// Reads a journal's text. Throws JournalError naming the line (counted from 1) of
// any complete line that is neither a header, a position line nor a closed torn line.
JournalContents ParseJournal(std::string_view text);

std::string FormatHeader(int rows, int cols, const std::string& moves, const std::string& toMove);
std::string FormatEntry(const Settled& entry);  // without its newline

// A journal file opened for appending.
class JournalFile {
public:
    // Opens (or creates) `path` for a proof whose first line is `header`. Reads what
    // the file holds into Contents(). Throws JournalError when the path cannot be
    // opened for appending, or the file is of another proof or damaged. A torn last
    // line is closed with " #torn" so that the next line starts fresh.
    JournalFile(const std::string& path, const std::string& header);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    const JournalContents& Contents() const { return contents_; }
    // Appends the lines, each written whole and flushed to the disk. Throws
    // JournalError when the file cannot be written.
    void Append(const std::vector<Settled>& entries);

private:
    void WriteLine(const std::string& line);

    int fd_ = -1;
    JournalContents contents_;
};

}  // namespace proof
