// The rules of ISO 19005 that the library checks, over a file's objects, content streams and metadata.
#pragma once

#include "open_document/document.hpp"
#include "pdfa/level.hpp"

namespace corvan::pdfa {

/// The device colour spaces that a file's content and resources use.
struct DeviceColours {
    bool rgb = false, cmyk = false, gray = false;
};

/// Checks `file` against `level`; what it breaks goes into `findings`. Gives the device colours it met.
DeviceColours Check(Document& document, const Level& level, Findings& findings);

/// The part and level that the file's XMP metadata claims, or None.
ZDL_PDFAConformance DeclaredConformance(engine::PdfFile& file);

/// The catalog's metadata stream, decoded; empty when there is none.
std::string MetadataPacket(engine::PdfFile& file);

}  // namespace corvan::pdfa
