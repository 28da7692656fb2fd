// Documents of the other formats that the engine reads (XPS, EPUB, FB2, CBZ, SVG, images, TIFF of many pages)
// turned into PDF, each page drawn as it is: vectors stay vectors and text stays text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pdf_file.hpp"
#include "runtime/geometry.hpp"

namespace corvan::engine {

/// Whether the engine reads documents of `kind`: a file extension such as "xps", or a MIME type.
bool CanConvertToPdf(const std::string& kind);
/// A new file of the pages of the document `bytes` of `kind`; a document that cannot be read is an error.
std::unique_ptr<PdfFile> ConvertToPdf(const std::string& bytes, const std::string& kind);

/// A document of another format, opened once and turned into PDF a page at a time.
class PageConversion {
public:
    PageConversion(std::string bytes, const std::string& kind);
    ~PageConversion();
    PageConversion(const PageConversion&) = delete;
    PageConversion& operator=(const PageConversion&) = delete;

    int PageCount() const { return m_pages; }
    /// A file of page `index` (from 0) alone; the engine's warnings while it was drawn join `warnings`.
    std::unique_ptr<PdfFile> Page(int index, std::vector<std::string>& warnings);

private:
    std::string m_bytes;  // the stream reads them in place
    struct Engine;
    std::unique_ptr<Engine> m_engine;
    int m_pages = 0;
};

/// The kind of a document from its first bytes ("pdf", "xps", "png", ...), or "" when they tell nothing.
std::string KindOfContent(std::string_view bytes);

/// The page whose dictionary is object `page_number` as an SVG document of `width` x `height`, drawn through
/// `view` (from the page's space to the SVG's, y downwards), its text kept as text (or drawn as outlines with
/// `text_as_paths`) and its images embedded; its annotations are drawn over it unless `annotations` is false.
std::string PageToSvg(PdfFile& file, int page_number, const Matrix& view, double width, double height,
                      bool text_as_paths, bool annotations = true);

}  // namespace corvan::engine
