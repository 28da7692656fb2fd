// Files written so that a failure or a kill leaves the old file whole: into a temporary file beside it, then
// renamed over it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvan {

/// Refuses an empty path and one that holds a zero byte, which the system would cut short.
void RequireFilePath(const std::string& path);

class SafeFileWrite {
public:
    /// Starts the new contents of `path`; with `append`, they begin as a copy of what the file holds now. They are
    /// written to a file without a name where the file system allows it, so that a crash leaves no part behind.
    SafeFileWrite(std::string path, bool append);
    SafeFileWrite(const SafeFileWrite&) = delete;
    SafeFileWrite& operator=(const SafeFileWrite&) = delete;
    /// Without a commit, the temporary file goes and the old file stays as it was.
    ~SafeFileWrite();

    void Write(std::span<const uint8_t> bytes);
    /// Puts the new contents in place of the old in one step.
    void Commit();

private:
    void CopyExisting();
    /// Closes and removes the new file, leaving the old one as it was.
    void Abandon();
    /// Gives the unnamed new file the name that the rename then moves over the old one.
    void NameUnnamedFile();

    std::string m_path;
    std::string m_temporary;
    int m_fd = -1;
    bool m_committed = false;
};

/// Every byte of the file at `path`; a file that cannot be read is an error naming it.
std::string ReadWholeFile(const std::string& path);

/// Writes `bytes` to a new file beside `path`, flushes it to disk and renames it over `path`.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace corvan
