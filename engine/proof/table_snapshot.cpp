/*
 * Streams the solver's table to and from a file through callbacks: on saving the solver hands over
 * blocks to write, on loading it asks for blocks to fill. A save goes through write, flush, close
 * and rename in that order, and a failure at one step skips the later ones except the close. The
 * first error is the one reported.
 */
#include "table_snapshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace proof {
namespace {

std::string NewFileOf(const std::string& path) { return path + ".new"; }

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Gives up ownership, so the destructor won't close the same number again.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool WriteAll(int fd, const void* data, std::size_t bytes) {
    const char* at = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::write(fd, at, bytes);
        // A signal may interrupt the call before it moves a byte; that is no failure, so it is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t bytes) {
    char* at = static_cast<char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::read(fd, at, bytes);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended early, so a truncated copy fails here.
        if (n <= 0) return false;
        at += n;
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool SaveTableSnapshot(const solver::Solver& solver, const std::string& path, std::string& error) {
    const std::string fresh = NewFileOf(path);
    Descriptor fd(::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool written = true;
    int failure = 0;
    // The callback returns nothing to the solver, so after a failure the remaining blocks still
    // arrive and are dropped.
    solver.SaveTable([&](const void* data, std::size_t bytes) {
        if (written && !WriteAll(fd.Get(), data, bytes)) {
            written = false;
            failure = errno;
        }
    });
    // Flushing must precede the rename, or a crash could leave the final name on data that never
    // reached the disk.
    if (written && ::fdatasync(fd.Get()) != 0) {
        written = false;
        failure = errno;
    }
    // The close stands first in the condition so that it runs even after a failed write.
    if (::close(fd.Release()) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && ::rename(fresh.c_str(), path.c_str()) != 0) {
        written = false;
        failure = errno;
    }
    if (!written) {
        ::unlink(fresh.c_str());
        error = failure != 0 ? std::strerror(failure) : "the disk took less than was written";
    }
    return written;
}

void RemoveTableSnapshot(const std::string& path) {
    ::unlink(path.c_str());
    ::unlink(NewFileOf(path).c_str());
}

bool LoadTableSnapshot(solver::Solver& solver, const std::string& path) {
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) return false;
    return solver.LoadTable([&](void* data, std::size_t bytes) { return ReadAll(fd.Get(), data, bytes); });
}

}  // namespace proof
