// ZIP files written by the engine, for the formats that are packages (EPUB).
#pragma once

#include <string>
#include <vector>

namespace corvan::engine {

struct ZipEntry {
    std::string name;
    std::string data;
    bool compress = true;
};

/// The bytes of a ZIP file of `entries`, in order.
std::string WriteZip(const std::vector<ZipEntry>& entries);

}  // namespace corvan::engine
