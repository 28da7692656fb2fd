// A program run as a child process without a shell, talking over two pipes and stopped when its time is up.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace corvan {

using Deadline = std::chrono::steady_clock::time_point;

class ChildProcess {
public:
    /// Starts `program` (a path, never looked up) with `arguments` and `environment` ("NAME=value" each). Its
    /// standard input and outputs are /dev/null; it reads our messages on fd 3 and writes its own on fd 4.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    /// Kills the child and the processes of its group if it still runs, and waits for it.
    ~ChildProcess();

    /// Writes every byte to the child's fd 3; running past the deadline is an error.
    void Write(std::string_view bytes, Deadline deadline);
    /// Appends what the child wrote to fd 4, waiting until something comes; false once the child closed it.
    /// Running past the deadline is an error.
    bool Read(std::string& into, Deadline deadline);
    /// Whether the child has written something to read before `until`.
    bool Readable(Deadline until) const;
    /// Waits until the child ends and gives its exit status (-1 when a signal ended it); past the deadline the
    /// child is killed and that is an error.
    int Wait(Deadline deadline);

private:
    pid_t m_pid = -1;
    int m_to_child = -1;
    int m_from_child = -1;
};

/// The path of the program `name` in a folder of PATH, or empty when none has it.
std::string FindProgram(const std::string& name);

}  // namespace corvan
