/*
 * Serves the bytes of a regular file through a descriptor that stays open for the life of the
 * object. Reads go through ReadAt, which takes an explicit offset; Produce adds the running
 * position, and MoveTo changes that position without touching the file. The size is taken once, at
 * opening, and bounds reads and seeks from then on.
 */
#include "filters/file_filter.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/files.hpp"

namespace corvan::filters {

FileFilter::FileFilter(std::string path) : m_path(std::move(path)) {
    RequireFilePath(m_path);
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) throw Error("Cannot open " + m_path + ": " + std::strerror(errno));
    struct stat info {};
    // The destructor does not run for a constructor that throws, so the descriptor is closed by
    // hand here.
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        throw Error("Not a regular file: " + m_path);
    }
    m_size = uint64_t(info.st_size);
}

FileFilter::~FileFilter() {
    ::close(m_fd);
}

size_t FileFilter::ReadAt(uint64_t offset, uint8_t* out, size_t size) const {
    // With a size of 100, 20 bytes asked at 90 become 10, and at 120 become 0.
    size = size_t(std::min<uint64_t>(size, m_size > offset ? m_size - offset : 0));
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(m_fd, out + done, size - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw Error("Cannot read " + m_path + ": " + std::strerror(errno));
        // The size was clamped to the length seen at opening, so an early end means that the file
        // shrank.
        if (got == 0) throw Error("The file " + m_path + " has become shorter while it is read");
        done += size_t(got);
    }
    return done;
}

size_t FileFilter::Produce(uint8_t* out, size_t size) {
    const size_t got = ReadAt(m_read, out, size);
    m_read += got;
    return got;
}

void FileFilter::MoveTo(uint64_t target) {
    // A target equal to the size is allowed; the next read there gives 0.
    if (target > m_size) {
        throw Error("Position " + std::to_string(target) + " is past the end of " + m_path + ", " +
                    std::to_string(m_size) + " bytes");
    }
    m_read = target;
}

bool FileFilter::SameBytes(const FileFilter& other) const {
    if (m_size != other.m_size) return false;
    constexpr size_t kChunk = 65536;
    Bytes mine(kChunk), theirs(kChunk);
    for (uint64_t at = 0; at < m_size; at += kChunk) {
        // ReadAt leaves `m_read` alone, so comparing disturbs neither filter's position.
        const size_t size = ReadAt(at, mine.data(), kChunk);
        if (other.ReadAt(at, theirs.data(), kChunk) != size || std::memcmp(mine.data(), theirs.data(), size) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace corvan::filters
