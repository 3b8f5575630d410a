// What every run of the command line must end with, whatever it was given:
// a result, or one error line and nothing else.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tileblock::fuzz {

inline void Fail(const char* what, const std::string& out, const std::string& err) {
    std::fprintf(stderr, "%s\n--- out ---\n%s\n--- err ---\n%s\n", what, out.c_str(), err.c_str());
    std::abort();
}

// Standard error without the proof's progress lines, which --progress asks for:
// each one rewrites itself ("\rproof: ..." again and again) and ends with a newline.
inline std::string WithoutProgress(const std::string& err) {
    std::string rest;
    std::size_t start = 0;
    while (start < err.size()) {
        std::size_t end = err.find('\n', start);
        end = end == std::string::npos ? err.size() : end + 1;
        if (err.compare(start, 8, "\rproof: ") != 0) rest += err.substr(start, end - start);
        start = end;
    }
    return rest;
}

// Status 0 is a result: nothing on standard error but the statistics lines
// that --stats asks for (and the progress lines of --progress). Status 2 (bad
// input) and 1 (the program failed) are one line on standard error naming the
// program, and nothing else (but the progress lines before it).
inline void CheckOutcome(int status, const std::string& out, const std::string& fullErr) {
    const std::string err = WithoutProgress(fullErr);
    if (status == 0) {
        std::size_t start = 0;
        while (start < err.size()) {
            const std::size_t end = err.find('\n', start);
            if (end == std::string::npos) Fail("an unfinished line on standard error", out, err);
            const std::string line = err.substr(start, end - start);
            if (line.rfind("evaluated: ", 0) != 0 && line.rfind("time: ", 0) != 0)
                Fail("standard error holds more than statistics after a success", out, err);
            start = end + 1;
        }
        return;
    }
    if (status != 1 && status != 2) Fail("an exit status other than 0, 1 or 2", out, err);
    if (!out.empty()) Fail("output on standard output with an error", out, err);
    if (err.rfind("tileblock-cli: ", 0) != 0 || err.find('\n') != err.size() - 1)
        Fail("an error that is not exactly one line naming the program", out, err);
}

}  // namespace tileblock::fuzz
