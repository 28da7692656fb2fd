/*
 * Makes uniquely named folders and files from one name pattern. Failure to create one throws,
 * while failure to clean up a folder is ignored.
 */
#include "runtime/temporary.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "runtime/errors.hpp"

namespace corvan {

namespace {

std::string Pattern(std::string_view purpose) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    return (base / ("corvan-" + std::string(purpose) + "-XXXXXX")).string();
}

}  // namespace

TemporaryFolder::TemporaryFolder(std::string_view purpose) : m_path(Pattern(purpose)) {
    // mkdtemp replaces the X's in place, so m_path then holds the real name.
    if (!mkdtemp(m_path.data())) throw Error("A temporary folder for " + std::string(purpose) + " cannot be made");
}

TemporaryFolder::~TemporaryFolder() {
    // Passing an error code keeps remove_all from throwing filesystem errors out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

AnonymousFile OpenAnonymousFile(std::string_view purpose) {
    std::string path = Pattern(purpose);
    const int fd = mkstemp(path.data());
    if (fd < 0) throw Error("A temporary file for " + std::string(purpose) + " cannot be made");
    // The open descriptor keeps the nameless file's data alive until it is closed.
    unlink(path.c_str());
    AnonymousFile file(fdopen(fd, "w+b"), fclose);
    if (!file) {
        // A null unique_ptr never calls fclose, so the descriptor must be closed here.
        close(fd);
        throw Error("A temporary file for " + std::string(purpose) + " cannot be opened");
    }
    return file;
}

}  // namespace corvan
