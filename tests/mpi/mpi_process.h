// Starts tileblock-mpi under mpirun (three ranks on however few cores) and
// tileblock-cli beside it, and captures what they print.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tileblock::mpi::testing {

struct Finished {
    int status = -1;  // the exit status; -1 when ended by a signal
    std::string out;
    std::string err;
};

// A program started in the background, its streams going to files.
class Started {
public:
    explicit Started(const std::vector<std::string>& argv);
    ~Started();  // kills the program if it still runs
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    pid_t Pid() const { return pid_; }
    Finished Wait();

private:
    pid_t pid_ = -1;
    std::string dir_;
};

// mpirun -np `ranks` tileblock-mpi with `args`.
std::vector<std::string> MpiCommand(const std::vector<std::string>& args, int ranks = 3);
std::vector<std::string> CliCommand(const std::vector<std::string>& args);

Finished RunToEnd(const std::vector<std::string>& argv);

// The rank `rank` of the tileblock-mpi started by the mpirun `launcher`, or -1.
pid_t RankPid(pid_t launcher, int rank);

std::string ReadFile(const std::string& path);

}  // namespace tileblock::mpi::testing
