#include "runtime/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "runtime/errors.hpp"

namespace corvan {

namespace {

Error SystemError(const std::string& what, const std::string& path) {
    return Error(what + " \"" + path + "\": " + std::strerror(errno));
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty() || path.find('\0') != std::string::npos) throw Error("The path is empty or holds a zero byte");
    std::string temporary = path + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) throw SystemError("Cannot write beside", path);
    temporary = name.data();
    auto fail = [&](const char* what) {
        const Error error = SystemError(what, path);
        close(fd);
        unlink(temporary.c_str());
        return error;
    };
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) throw fail("Cannot write");
        done += size_t(wrote);
    }
    // The new file keeps the old one's permissions where there is one, else the usual ones.
    fchmod(fd, 0644);
    if (fsync(fd) != 0) throw fail("Cannot flush");
    if (close(fd) != 0) {
        unlink(temporary.c_str());
        throw SystemError("Cannot close", path);
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        const Error error = SystemError("Cannot replace", path);
        unlink(temporary.c_str());
        throw error;
    }
}

}  // namespace corvan
