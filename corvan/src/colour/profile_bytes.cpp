/*
 * Gathers an ICC profile into one string, from a path or from an input filter, by reading 64 KiB
 * chunks until the source is dry. Both ways stop with an error once the total passes the same
 * limit.
 */
#include "colour/profile_bytes.hpp"

#include <fstream>
#include <iterator>

#include "filters/filter.hpp"
#include "runtime/files.hpp"

namespace corvan {

namespace {
constexpr size_t kLargest = 64u << 20;  // far above any real profile
}

std::string ProfileFromFile(const std::string& path) {
    RequireFilePath(path);
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Error("The ICC profile \"" + path + "\" cannot be opened");
    std::string bytes;
    char chunk[65536];
    // The last read falls short and fails, so gcount() keeps its bytes: 70000 bytes come as 65536,
    // then 4464, and a third read of none ends the loop.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.append(chunk, size_t(file.gcount()));
        if (bytes.size() > kLargest) throw Error("The file \"" + path + "\" is too large to be an ICC profile");
    }
    if (file.bad()) throw Error("The ICC profile \"" + path + "\" cannot be read");
    return bytes;
}

std::string ProfileFromFilter(ZDL_Filter handle) {
    const auto filter = Resolve(handle);
    if (filter->Mode() != filters::Direction::Input) throw Error("An ICC profile is read from an input filter");
    std::string bytes;
    uint8_t chunk[65536];
    while (const size_t read = filter->Read(chunk, sizeof chunk)) {
        bytes.append(reinterpret_cast<const char*>(chunk), read);
        if (bytes.size() > kLargest) throw Error("The filter holds too much to be an ICC profile");
    }
    return bytes;
}

}  // namespace corvan
