#include "mpi_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace tileblock::mpi::testing {
namespace {

// Open MPI refuses to start as root unless told twice that this is meant (CI runs as root).
const bool kRootAllowed = [] {
    ::setenv("OMPI_ALLOW_RUN_AS_ROOT", "1", 1);
    ::setenv("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1", 1);
    return true;
}();

std::string NewDir() {
    static int count = 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tileblock-mpi-test-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Started::Started(const std::vector<std::string>& argv) : dir_(NewDir()) {
    (void)kRootAllowed;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir_ + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir_ + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const int failed = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + argv[0]);
}

Started::~Started() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove_all(dir_);
}

Finished Started::Wait() {
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    pid_ = -1;
    Finished finished;
    finished.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    finished.out = ReadFile(dir_ + "/out");
    finished.err = ReadFile(dir_ + "/err");
    return finished;
}

std::vector<std::string> MpiCommand(const std::vector<std::string>& args, int ranks) {
    // When a rank dies, mpirun ends the others with SIGTERM and, a second later by
    // default, SIGKILL: on a busy machine rank 0 may not yet have said why it
    // stopped. The tests give it ten seconds, as what it says is what they check.
    std::vector<std::string> argv = {
        TILEBLOCK_MPIEXEC,     "--oversubscribe", "--mca", "odls_base_sigkill_timeout", "10", "-np",
        std::to_string(ranks), TILEBLOCK_MPI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

std::vector<std::string> CliCommand(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {TILEBLOCK_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

Finished RunToEnd(const std::vector<std::string>& argv) { return Started(argv).Wait(); }

pid_t RankPid(pid_t launcher, int rank) {
    const std::string wanted = "OMPI_COMM_WORLD_RANK=" + std::to_string(rank);
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // The fourth field of stat is the parent's pid; the second, the name in
        // parentheses, has no spaces here.
        std::istringstream stat(ReadFile(entry.path().string() + "/stat"));
        std::string pid, comm, state;
        pid_t parent = 0;
        if (!(stat >> pid >> comm >> state >> parent) || parent != launcher) continue;
        const std::string environment = ReadFile(entry.path().string() + "/environ");
        std::size_t start = 0;
        while (start < environment.size()) {
            const std::size_t end = environment.find('\0', start);
            if (environment.compare(start, end - start, wanted) == 0) return std::stoi(name);
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    return -1;
}

}  // namespace tileblock::mpi::testing
