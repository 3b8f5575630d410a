// Ctrl+C: a search that would run for hours gives up, and the program ends
// with one line and status 130 instead of being killed mid-output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "cli_run.h"
#include "interrupt.h"
#include "sigint_program.h"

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
    const int status =
        testing::InterruptAfter({TILEBLOCK_CLI_PATH, "solve", "--size", "9x9"}, std::chrono::milliseconds(300));
    ASSERT_TRUE(WIFEXITED(status)) << "killed rather than stopped";
    EXPECT_EQ(WEXITSTATUS(status), kInterruptedStatus);
}

}  // namespace
}  // namespace tileblock::cli
