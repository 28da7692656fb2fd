/*
 * Starts a program with posix_spawn, trades bytes with it over two pipes and reaps it. The
 * constructor hands the child its pipe ends as descriptors 3 and 4 and keeps the other two. Read
 * and Write first wait in poll, and a deadline passed there becomes an error. The process id
 * records what is left to do: Wait sets it to -1 once the child has ended, while the destructor
 * kills and reaps a child whose id is still positive.
 */
#include "runtime/child_process.hpp"

#include <cstdlib>

#include <sys/stat.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/errors.hpp"

namespace corvan {

namespace {

/// A pipe whose ends lie above the descriptors the child is to see, so that moving them to 3 and 4 never clobbers
/// one with the other.
struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw Error("A pipe to the child process cannot be made");
        read = fcntl(ends[0], F_DUPFD_CLOEXEC, 10);
        write = fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
        close(ends[0]);
        close(ends[1]);
        if (read < 0 || write < 0) {
            Close();
            throw Error("A pipe to the child process cannot be made");
        }
    }
    void Close() {
        if (read >= 0) close(read);
        if (write >= 0) close(write);
        read = write = -1;
    }
};

// Gives poll its timeout. A deadline already past gives 0, which makes poll look once without
// waiting, and the cap of 1 << 30 keeps a far deadline within an int.
int MillisecondsUntil(Deadline deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() <= 0 ? 0 : int(std::min<long long>(left.count(), 1 << 30));
}

// The time left is worked out anew each round, so a signal that interrupts poll does not lengthen
// the wait. A closed or broken pipe also counts as ready, because poll reports it whatever events
// were asked for; the read or write that follows then finds out.
bool Ready(int fd, short events, Deadline until) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, MillisecondsUntil(until));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) throw Error("The child process cannot be waited for");
    }
}

void WaitFor(int fd, short events, Deadline deadline) {
    if (!Ready(fd, events, deadline)) throw Error("The child process ran out of time and was stopped");
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    Pipe to_child, from_child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The copies on 3 and 4 lose the close-on-exec flag, so they survive the start of the program.
    // Closing from 5 up must come last, since the sources of these copies lie at 10 or above.
    posix_spawn_file_actions_adddup2(&actions, to_child.read, 3);
    posix_spawn_file_actions_adddup2(&actions, from_child.write, 4);
    posix_spawn_file_actions_addclosefrom_np(&actions, 5);

    // By custom the first argument is the program itself. These arrays only borrow the strings'
    // characters, which outlive the call, and both must end in a null pointer.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    // A group of its own, so that a program that starts others (a launcher script, a browser) is stopped whole.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child's own process id, which is why the
    // destructor can signal the group as -m_pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    const int failed = posix_spawn(&m_pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must let go of the child's ends. If it kept the write end of the second pipe,
    // Read would never see the end of the data after the child closed its side.
    close(to_child.read);
    close(from_child.write);
    m_to_child = to_child.write;
    m_from_child = from_child.read;
    // posix_spawn returns the error number instead of setting errno. The destructor does not run
    // for a constructor that throws, so the kept pipe ends are closed here.
    if (failed) {
        m_pid = -1;
        close(m_to_child);
        close(m_from_child);
        throw Error("\"" + program + "\" cannot be started: " + std::string(strerror(failed)));
    }
}

int ChildProcess::Wait(Deadline deadline) {
    for (;;) {
        int status = 0;
        // WNOHANG gives 0 while the child still runs, so the loop looks again every 5 ms. The
        // child is checked before the clock, so one that has already ended gives its status even
        // when the deadline is past.
        const pid_t ended = waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            // The id is free for reuse once the child is reaped, so it is forgotten here and the
            // destructor signals nothing.
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (ended < 0 && errno != EINTR) throw Error("The child process cannot be waited for");
        if (std::chrono::steady_clock::now() > deadline) throw Error("The child process took too long");
        usleep(5000);
    }
}

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        // Empty entries of PATH are skipped rather than taken as the current folder. The first
        // regular file that may be executed wins, so the order of PATH decides.
        if (!folder.empty()) {
            std::string candidate = folder + "/" + name;
            struct stat info {};
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return "";
}

ChildProcess::~ChildProcess() {
    close(m_to_child);
    close(m_from_child);
    if (m_pid <= 0) return;
    // The negative id reaches the whole group. The wait after it reaps the child itself, so that
    // no zombie stays behind.
    kill(-m_pid, SIGKILL);
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void ChildProcess::Write(std::string_view bytes, Deadline deadline) {
    while (!bytes.empty()) {
        WaitFor(m_to_child, POLLOUT, deadline);
        const ssize_t written = write(m_to_child, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw Error("The child process stopped reading");
        // A write may take only part of the bytes; the rest goes round again under the same
        // deadline.
        bytes.remove_prefix(size_t(written));
    }
}

bool ChildProcess::Readable(Deadline until) const {
    return Ready(m_from_child, POLLIN, until);
}

bool ChildProcess::Read(std::string& into, Deadline deadline) {
    for (;;) {
        WaitFor(m_from_child, POLLIN, deadline);
        char buffer[65536];
        const ssize_t got = read(m_from_child, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // End of file and a failed read both count as the child having closed its side. Otherwise
        // one call appends at most 65536 bytes, so a longer message takes several calls.
        if (got <= 0) return false;
        into.append(buffer, size_t(got));
        return true;
    }
}

}  // namespace corvan
