/*
 * Wraps an opened file in a shared Document, registers it and keeps the handle in the document
 * itself.
 */
#include "document/document.hpp"

namespace corvan {

ZDL_PDFDoc Document::Open(std::unique_ptr<engine::PdfFile> file) {
    auto document = std::make_shared<Document>(std::move(file));
    document->m_handle = Register<ZDL_PDFDoc>(document);
    return document->m_handle;
}

}  // namespace corvan
