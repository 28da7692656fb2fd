/*
 * Turns files and byte strings of several kinds into pages of a PDF document, and checks the
 * option dictionaries given to conversions. A path's extension picks the way in: PDF bytes are
 * opened directly, text is laid out as pages, and other kinds first become a PDF in memory. What
 * has become a PDF goes through AppendPages, which copies its pages to the end of the target.
 * Nothing is kept between calls, and failures are thrown as Error.
 */
#include "conversion/documents.hpp"

#include <algorithm>
#include <cctype>

#include "content/object_reading.hpp"
#include "conversion/office.hpp"
#include "conversion/text_pages.hpp"
#include "engine/document_conversion.hpp"
#include "engine/import.hpp"
#include "engine/page_tree.hpp"
#include "objects/obj.hpp"
#include "runtime/files.hpp"

namespace corvan::conversion {

/// Appends every page of `source` to `target`, with what the pages use.
void AppendPages(Document& target, corvan::engine::PdfFile& source) {
    std::vector<int> pages;
    for (int i = 0, count = source.PageCount(); i < count; ++i) pages.push_back(source.PageObjectNumber(i));
    auto& file = target.File();
    // The page count is read afresh for each copy because every insert moves the end: with 3 pages
    // in the target, the copies go in at 3, 4 and 5, in the order of the source.
    for (int copy : corvan::engine::CopyPages(file, source, pages, false))
        corvan::engine::InsertPage(file, file.PageCount(), copy);
}

/// The extension of a file name, lower case and without its dot; empty when it has none.
std::string ExtensionOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension, while
    // "v1.2/a.PDF" gives "pdf".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

std::string ReadAll(corvan::filters::Filter& filter) {
    filter.RequireInput();
    std::string bytes;
    uint8_t chunk[65536];
    while (const size_t got = filter.Read(chunk, sizeof chunk)) bytes.append(reinterpret_cast<char*>(chunk), got);
    return bytes;
}

void AppendConverted(Document& target, const std::string& bytes, const std::string& kind) {
    // The converted document is a temporary that lives to the end of this statement, so the
    // copying must be done within it.
    AppendPages(target, *corvan::engine::ConvertToPdf(bytes, kind));
}

void AppendPdf(Document& target, const std::string& bytes) {
    AppendPages(target,
                *corvan::engine::PdfFile::FromBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string PageFileName(const std::string& path, int page, int count) {
    if (count == 1) return path;
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // The same dot and slash rule as in ExtensionOf, but the dot and the case are kept: page 2 of
    // 3 for "v1.2/out" gives "v1.2/out-2".
    const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = has_extension ? path.substr(0, dot) : path;
    const std::string extension = has_extension ? path.substr(dot) : "";
    return stem + "-" + std::to_string(page) + extension;
}

void RequireNoOptions(ZDL_Obj options, const std::string& conversion) {
    RequireKnownOptions(options, conversion, {});
}

void RequireKnownOptions(ZDL_Obj options, const std::string& conversion, std::initializer_list<KnownOption> known) {
    if (!options) return;
    const auto node = Resolve(options);
    const auto document = node->Doc();
    if (content::KindAt(*document, node->Address()) != engine::ObjKind::Dict)
        throw Error("The options of " + conversion + " are a dictionary");
    std::vector<std::string> keys;
    node->Visit([&](engine::ObjCursor& c) { keys = c.Keys(); });
    if (!keys.empty() && known.size() == 0)
        throw Error("No options of " + conversion + " are defined: give an empty dictionary or none");
    // Indexed by the number of the ObjKind below, so the names must stay in the order of its
    // enumerators.
    constexpr const char* kKindNames[] = {"a bool",   "a number",     "a string", "a name",
                                          "an array", "a dictionary", "a stream", "null"};
    for (const std::string& key : keys) {
        const auto entry = std::find_if(known.begin(), known.end(), [&](const KnownOption& o) { return key == o.key; });
        if (entry == known.end()) throw Error("The options of " + conversion + " have no entry /" + key);
        if (content::KindAt(*document, content::Below(*node, {{key}})) != entry->kind)
            throw Error("The option /" + key + " of " + conversion + " is " + kKindNames[int(entry->kind)]);
    }
}

void AppendFile(Document& target, const std::string& path) {
    const std::string extension = ExtensionOf(path);
    // Read before the kind is judged, so a file that cannot be read fails as such even when its
    // kind is unknown.
    const std::string bytes = corvan::ReadWholeFile(path);
    if (extension == "pdf") {
        AppendPdf(target, bytes);
    } else if (extension == "txt" || extension == "text") {
        AppendTextPages(target, bytes, nullptr);
    } else if (!extension.empty() && corvan::engine::CanConvertToPdf(extension)) {
        AppendConverted(target, bytes, extension);
    } else if (office::IsOfficeKind(extension)) {
        AppendPdf(target, office::ToPdf(bytes, extension));
    } else {
        throw Error("Files of the kind \"" + (extension.empty() ? path : extension) +
                    "\" cannot be converted: PDF, XPS, EPUB, FB2, CBZ, SVG, HTML, images, text and office "
                    "documents can");
    }
}

std::shared_ptr<Document> OpenAnyDocument(const std::string& path) {
    const std::string extension = ExtensionOf(path);
    // A name without an extension is taken for a PDF here, while AppendFile refuses it.
    if (extension == "pdf" || extension.empty()) {
        const std::string bytes = corvan::ReadWholeFile(path);
        return std::make_shared<Document>(
            corvan::engine::PdfFile::FromBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
    auto document = std::make_shared<Document>(corvan::engine::PdfFile::Empty());
    AppendFile(*document, path);
    return document;
}

}  // namespace corvan::conversion
