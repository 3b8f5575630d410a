// The real program started with its output thrown away, then sent Ctrl+C.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace tileblock::cli::testing {

// Starts `args` (the program's path first), waits `delay`, sends SIGINT and
// returns the wait status; fails the test where the program cannot be started.
inline int InterruptAfter(std::vector<const char*> args, std::chrono::milliseconds delay) {
    args.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &files, nullptr, const_cast<char**>(args.data()), environ);
    posix_spawn_file_actions_destroy(&files);
    EXPECT_EQ(spawned, 0) << args[0];
    if (spawned != 0) return -1;
    std::this_thread::sleep_for(delay);
    EXPECT_EQ(kill(pid, SIGINT), 0);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return status;
}

}  // namespace tileblock::cli::testing
