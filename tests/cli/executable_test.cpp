// The real program, end to end: exit status and both streams.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the built program through the shell and checks what its caller sees: exit status, stdout
// and stderr. RunProgram puts the input in a temporary directory, redirects all three streams to
// files there, and reads the two outputs back into a Process with ReadFile. The tests then compare
// whole outputs where the text is fixed, and search for a phrase where it is longer.
struct Process {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the program through the shell with `arguments` appended (already quoted)
// and standard input taken from `input`.
Process RunProgram(const std::string& arguments, const std::string& input = "") {
    // The process id keeps test processes running side by side apart. Runs within one process
    // share the name, which works because they follow one another and each removes the directory
    // at its end.
    const auto dir = std::filesystem::temp_directory_path() / ("tileblock-cli-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // shell opens it.
    std::ofstream(dir / "in") << input;
    const std::string command = std::string("'") + TILEBLOCK_CLI_PATH + "' " + arguments + " <'" +
                                (dir / "in").string() + "' >'" + (dir / "out").string() + "' 2>'" +
                                (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    Process p;
    // system() returns a wait status, not an exit code; WEXITSTATUS has a meaning only after a
    // normal exit, so any other end gives -1.
    p.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    p.out = ReadFile(dir / "out");
    p.err = ReadFile(dir / "err");
    std::filesystem::remove_all(dir);
    return p;
}

TEST(Executable, TurnWithStatsWritesBothStreams) {
    const Process p = RunProgram("turn --size 2x2 --level 0 --stats");
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.out, "0 :1\n2 :1\nmove: 2\n");
    EXPECT_EQ(p.err, "evaluated: 2\n");
}

TEST(Executable, BadInputExitsTwoWithOneStderrLine) {
    const Process p = RunProgram("hint --size 0x0");
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(p.err,
              "tileblock-cli: --size must be RxC with rows and columns each a whole number from 1 to 200, e.g. "
              "5x5; got \"0x0\"\n");
}

TEST(Executable, HelpAndNoArgumentsExitZero) {
    for (const char* args : {"", "--help"}) {
        const Process p = RunProgram(args);
        EXPECT_EQ(p.status, 0) << args;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(p.out.rfind("Usage:", 0), 0u) << args;
        EXPECT_EQ(p.err, "");
    }
}

TEST(Executable, VersionExitsZero) {
    const Process p = RunProgram("--version");
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.out, std::string("tileblock-cli ") + TILEBLOCK_VERSION + "\n");
    EXPECT_EQ(p.err, "");
}

TEST(Executable, PlayWinsAndStopsAtEndOfInput) {
    // The human's piece at top cell 0 covers cells 0 and 2, leaving only column 1; the computer
    // needs a horizontal pair and has none.
    const Process won = RunProgram("play --size 2x2", "0\n");
    EXPECT_EQ(won.status, 0);
    EXPECT_NE(won.out.find("You win!!\n"), std::string::npos) << won.out;

    // No input is given, so the first read at the prompt meets the end of the file.
    const Process abandoned = RunProgram("play");
    EXPECT_EQ(abandoned.status, 0);
    EXPECT_NE(abandoned.out.find("End of input"), std::string::npos);
    EXPECT_EQ(abandoned.err, "");
}

}  // namespace
