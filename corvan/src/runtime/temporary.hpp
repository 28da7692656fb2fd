// Private places in the system's temporary folder (TMPDIR when set), for work that needs files: made readable by
// this user alone, and gone when their owner ends.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace corvan {

/// A new folder of our own, removed with everything in it on destruction.
class TemporaryFolder {
public:
    /// `purpose` becomes part of the folder's name, which helps to tell leftovers of a killed process apart.
    explicit TemporaryFolder(std::string_view purpose);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return m_path; }
    /// The path of `name` inside the folder.
    std::string operator/(std::string_view name) const { return m_path + "/" + std::string(name); }

private:
    std::string m_path;
};

/// A new file of our own that has no name any more: it lives while it is open, and nobody else can open it.
using AnonymousFile = std::unique_ptr<FILE, int (*)(FILE*)>;
AnonymousFile OpenAnonymousFile(std::string_view purpose);

}  // namespace corvan
