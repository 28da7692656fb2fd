/*
 * Makes a Document with or without an owner and stores its own handle in it, because Inner
 * registers the things inside a document under that handle.
 */
#include "open_document/document.hpp"

namespace corvan {

ZDL_PDFDoc Document::Open(std::unique_ptr<engine::PdfFile> file) {
    auto document = std::make_shared<Document>(std::move(file));
    document->m_handle = Register<ZDL_PDFDoc>(document);
    return document->m_handle;
}

std::shared_ptr<Document> Document::OpenDetached(uint64_t owner) {
    auto document = std::make_shared<Document>(engine::PdfFile::Empty());
    document->m_detached = true;
    document->m_handle =
        reinterpret_cast<ZDL_PDFDoc>(uintptr_t(HandleTable::Instance().Add(ClassOf<ZDL_PDFDoc>(), document, owner)));
    return document;
}

}  // namespace corvan
