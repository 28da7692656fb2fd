// XMP metadata as PDF/A reads it: the identification schema and the counterparts of the document information.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "pdfa/level.hpp"

namespace corvan::pdfa {

/// The document information keys that XMP repeats, with their values as UTF-8 text (dates as ISO 32000 writes
/// them).
using InfoEntries = std::map<std::string, std::string>;

struct XmpFacts {
    bool parsed = false;
    std::optional<int> part;
    std::optional<std::string> conformance;
    /// The counterparts of the information keys, by key (Title, Author, ..., dates as XMP writes them).
    InfoEntries info;
};

/// What a metadata packet says; a packet that is not XML gives `parsed` false.
XmpFacts ReadXmp(const std::string& packet);

/// A packet that identifies the document as of `level`, when one is given, and repeats `info`.
std::string WriteXmp(const Level* level, const InfoEntries& info);

/// Whether an information entry and its XMP counterpart say the same; dates are compared as times.
bool SameValue(const std::string& key, const std::string& info_value, const std::string& xmp_value);

/// The information keys that XMP repeats.
const char* const* InfoKeys();

}  // namespace corvan::pdfa
