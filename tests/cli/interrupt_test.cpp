// Ctrl+C: a search that would run for hours gives up, and the program ends
// with one line and status 130 instead of being killed mid-output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "cli_run.h"
#include "interrupt.h"

extern char** environ;

namespace tileblock::cli {
namespace {

using testing::RunTool;

class InterruptTest : public ::testing::Test {
protected:
    void TearDown() override { ClearInterrupt(); }
};

// Each of these searches runs for hours; Ctrl+C comes while it runs.
TEST_F(InterruptTest, StopsEveryLongSearch) {
    const std::vector<std::vector<std::string>> commands = {
        {"solve", "--size", "9x9"},
        {"turn", "--size", "12x12", "--level", "7"},
        {"hint", "--size", "9x9", "--level", "-1"},
        {"play", "--size", "12x12", "--level", "7", "--second"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        std::jthread ctrlC([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            RaiseInterrupt();
        });
        const auto result = RunTool(args, "0\n");
        EXPECT_EQ(result.status, kInterruptedStatus);
        EXPECT_EQ(result.err, "tileblock-cli: interrupted\n");
        ctrlC.join();
        ClearInterrupt();
    }
}

// At the prompt the read ends; the line after the prompt is finished first.
TEST_F(InterruptTest, StopsTheGameAtThePrompt) {
    RaiseInterrupt();
    const auto result = RunTool({"play", "--size", "3x3"}, "");
    EXPECT_EQ(result.status, kInterruptedStatus);
    EXPECT_EQ(result.err, "tileblock-cli: interrupted\n");
    EXPECT_TRUE(result.out.ends_with("Your move (top cell, hint, undo or quit): \n")) << result.out;
}

// The real program, sent SIGINT while it solves a board that takes hours.
TEST_F(InterruptTest, TheProgramEndsWithStatus130OnSigint) {
    const char* args[] = {TILEBLOCK_CLI_PATH, "solve", "--size", "9x9", nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, args[0], &files, nullptr, const_cast<char**>(args), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(kill(pid, SIGINT), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "killed rather than stopped";
    EXPECT_EQ(WEXITSTATUS(status), kInterruptedStatus);
}

}  // namespace
}  // namespace tileblock::cli
