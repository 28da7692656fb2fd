// ZIP files, for the formats that are packages (EPUB, Zub). They are reproducible: every entry is dated
// 1980-01-01 00:00, and the same entries give the same bytes.
#pragma once

#include <string>
#include <vector>

namespace corvan::conversion {

struct ZipEntry {
    std::string name;
    std::string data;
    bool compress = true;
    /// With a password the entry is AES-256 encrypted (WinZip AE-2).
    bool encrypt = false;
};

/// The bytes of a ZIP file of `entries`, in order; `password` is needed for the entries to encrypt.
std::string WriteZip(const std::vector<ZipEntry>& entries, const std::string& password = "");

}  // namespace corvan::conversion
