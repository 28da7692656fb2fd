// A filter that reads a file. It keeps the file open and reads where it is asked, so a file that changes under
// it gives an error rather than a crash.
#pragma once

#include <string>

#include "filters/filter.hpp"

namespace corvan::filters {

class FileFilter final : public Filter {
public:
    /// Opens the regular file at the UTF-8 `path`.
    explicit FileFilter(std::string path);
    ~FileFilter() override;

    std::string_view Name() const override { return "MappedFile"; }
    Direction Mode() const override { return Direction::Input; }
    bool CanSeek() const override { return true; }

    const std::string& Path() const { return m_path; }
    uint64_t FileSize() const { return m_size; }
    /// Whether the two files hold the same bytes.
    bool SameBytes(const FileFilter& other) const;

protected:
    size_t Produce(uint8_t* out, size_t size) override;
    void MoveTo(uint64_t target) override;
    uint64_t DataLength() override { return m_size; }

private:
    size_t ReadAt(uint64_t offset, uint8_t* out, size_t size) const;

    std::string m_path;
    int m_fd = -1;
    uint64_t m_size = 0;
    uint64_t m_read = 0;
};

}  // namespace corvan::filters
