// The Zub container (docs/zub.md): a ZIP file of each page as SVG, its text, its thumbnails and its annotations,
// with a JSON description of the document last.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/zip_writer.hpp"
#include "objects/obj.hpp"
#include "open_document/document.hpp"

namespace corvan::conversion {

enum class AnnotationOutput { Internal, External, Flatten };

struct ZubOptions {
    bool thumbnails = true;
    int thumb_size = 256;
    std::optional<int> large_thumb_size;
    bool prefer_jpeg = false;
    int jpeg_quality = 85;
    AnnotationOutput annotations = AnnotationOutput::Internal;
    std::string password;
};

/// The options that the dictionary (or null) asks for; an unknown key or a value that cannot be carried out is an
/// error.
ZubOptions ReadZubOptions(ZDL_Obj options);

/// The entries of a Zub container, added a page at a time.
class ZubWriter {
public:
    ZubWriter(std::shared_ptr<Document> document, ZubOptions options);

    int PageCount() const { return m_page_count; }
    int PagesWritten() const { return m_written; }
    /// Adds the entries of the next page.
    void WriteNextPage();
    /// The container's bytes; every page must have been written.
    std::string Finish();

private:
    std::shared_ptr<Document> m_document;
    ZubOptions m_options;
    int m_page_count = 0, m_written = 0;
    std::vector<engine::ZipEntry> m_entries;
    nlohmann::json m_pages = nlohmann::json::array();
};

/// The whole container at once.
std::string WriteZub(std::shared_ptr<Document> document, const ZubOptions& options);

/// A container's first entry, stored, so that the kind of the file can be told from its first bytes.
inline constexpr char kZubMimeType[] = "application/vnd.corvan.zub";

/// Adds the mimetype entry, and gives the container's bytes with `description` as document.json after `entries`.
std::string CloseZub(std::vector<engine::ZipEntry> entries, const nlohmann::json& description,
                     const std::string& password);

}  // namespace corvan::conversion
