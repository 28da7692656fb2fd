/*
 * Replaces files in one step and reads them whole. SafeFileWrite collects the new bytes in a
 * separate file in the target's folder, and Commit flushes that file, names it if it has no name
 * yet and renames it over the target. Until the rename succeeds the target is untouched, and the
 * destructor discards the new file.
 */
#include "runtime/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "runtime/errors.hpp"

namespace corvan {

namespace {
// Reads errno, so it must be called before anything else can change it.
std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

struct ClosedAtEnd {
    int fd;
    ~ClosedAtEnd() { ::close(fd); }
};
}  // namespace

void RequireFilePath(const std::string& path) {
    if (path.empty()) throw Error("The file path is empty");
    if (path.find('\0') != std::string::npos) throw Error("The file path holds a zero byte");
}

namespace {

/// The folder that holds `path`.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // "/a.pdf" lies in "/", "docs/a.pdf" in "docs", and a bare "a.pdf" in the current folder.
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// A file in `folder` that has no name yet, so that a crash before it takes the place of the old one leaves
/// nothing behind; -1 where the file system cannot make one.
int UnnamedFile(const std::string& folder, mode_t mode) {
    // O_EXCL must stay out of these flags: with it, the file could not be given a name later by
    // linkat.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) ::fchmod(fd, mode);  // the mode without the umask, as the old file had it
    return fd;
}

}  // namespace

SafeFileWrite::SafeFileWrite(std::string path, bool append) : m_path(std::move(path)) {
    RequireFilePath(m_path);
    struct stat info {};
    const bool exists = ::stat(m_path.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) throw Error("Not a regular file: " + m_path);
    // The new file keeps the old one's permissions.
    const mode_t mode = exists ? info.st_mode & 07777 : 0644;
    m_fd = UnnamedFile(FolderOf(m_path), mode);
    if (m_fd < 0) {
        // The fallback is a named file beside the target, because a rename works only within one
        // file system. mkostemp writes the chosen name over the X characters, hence the writable
        // buffer, and it makes the file private to its owner, hence the change of mode after it.
        std::vector<char> name(m_path.begin(), m_path.end());
        const std::string suffix = ".XXXXXX";
        name.insert(name.end(), suffix.begin(), suffix.end());
        name.push_back('\0');
        m_fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (m_fd < 0) throw Error(SystemError("Cannot write beside", m_path));
        m_temporary = name.data();
        ::fchmod(m_fd, mode);
    }
    // Appending to a file that does not exist simply starts empty.
    if (!append || !exists) return;
    try {
        CopyExisting();
    } catch (...) {
        // The destructor does not run when the constructor throws, so the new file is discarded
        // here.
        Abandon();
        throw;
    }
}

SafeFileWrite::~SafeFileWrite() {
    if (!m_committed) Abandon();
}

void SafeFileWrite::Abandon() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

void SafeFileWrite::CopyExisting() {
    const int source = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) throw Error(SystemError("Cannot read", m_path));
    const ClosedAtEnd closer{source};
    std::vector<uint8_t> chunk(65536);
    for (;;) {
        const ssize_t got = ::read(source, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw Error(SystemError("Cannot read", m_path));
        if (got == 0) break;
        Write({chunk.data(), size_t(got)});
    }
}

void SafeFileWrite::Write(std::span<const uint8_t> bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) throw Error(SystemError("Cannot write", m_temporary));
        done += size_t(put);
    }
}

void SafeFileWrite::Commit() {
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on incomplete contents.
    if (::fsync(m_fd) != 0) throw Error(SystemError("Cannot write", m_path));
    if (m_temporary.empty()) NameUnnamedFile();
    const int fd = m_fd;
    // The descriptor is forgotten before it is closed, so that Abandon does not close it a second
    // time if a later step fails.
    m_fd = -1;
    if (::close(fd) != 0) throw Error(SystemError("Cannot write", m_temporary));
    if (::rename(m_temporary.c_str(), m_path.c_str()) != 0) throw Error(SystemError("Cannot replace", m_path));
    m_committed = true;
}

// linkat never replaces an existing file, so the file cannot take the target's name directly. It
// is reached through its entry in /proc and gets a random suffix of six hex digits, such as
// ".0000ff" for 255. A name already taken leads to another try, up to 100; other errors end the
// search at once.
void SafeFileWrite::NameUnnamedFile() {
    // A name of its own beside the old file, for the instant before it is renamed over it.
    const std::string handle = "/proc/self/fd/" + std::to_string(m_fd);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%06x", random() & 0xFFFFFF);
        const std::string name = m_path + suffix;
        if (::linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = name;
            return;
        }
        if (errno != EEXIST) throw Error(SystemError("Cannot write beside", m_path));
    }
    throw Error("Cannot write beside " + m_path + ": no free name");
}

std::string ReadWholeFile(const std::string& path) {
    RequireFilePath(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Error("Cannot open \"" + path + "\": " + std::strerror(errno));
    std::string bytes;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Closing the file may change errno, so the cause of the failed read is saved first.
            const int error = errno;
            ::close(fd);
            throw Error("Cannot read \"" + path + "\": " + std::strerror(error));
        }
        if (got == 0) break;
        bytes.append(chunk, size_t(got));
    }
    ::close(fd);
    return bytes;
}

// If writing or committing throws, the destructor of the local object removes the new file and the
// old one stays.
void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    SafeFileWrite file(path, false);
    file.Write({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    file.Commit();
}

}  // namespace corvan
