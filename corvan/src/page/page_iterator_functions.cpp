/*
 * Keeps a position in a document's page sequence valid while pages come and go, and hands it out
 * through the flat interface. The position is an index paired with the page's object number, and
 * each query first lets Follow bring the two into step. The document is held weakly, so a query
 * after its destruction throws.
 */
#include "page/page_iterator.hpp"

#include <algorithm>

#include "corvan/page.h"
#include "runtime/errors.hpp"

namespace corvan {

PageIterator::PageIterator(std::weak_ptr<Document> document, int index)
    : m_document(std::move(document)), m_index(index) {
    auto& file = Doc()->File();
    const int count = file.PageCount();
    m_number = m_index < count ? file.PageObjectNumber(m_index) : 0;
}

std::shared_ptr<Document> PageIterator::Doc() const {
    auto document = m_document.lock();
    if (!document) throw Error("The pages' document has been destroyed");
    return document;
}

void PageIterator::Follow(engine::PdfFile& file, int count) {
    // On page B of A, B, C (index 1), an insertion in front puts A at index 1, and the lookup
    // finds B at 2. If B is removed instead, no index is found, 1 stays and C becomes current.
    const bool still_there = m_number != 0 && m_index < count && file.PageObjectNumber(m_index) == m_number;
    if (!still_there && m_number != 0) {
        if (const int moved = file.PageIndexOf(m_number); moved >= 0) m_index = moved;
    }
    m_index = std::min(m_index, count);
    m_number = m_index < count ? file.PageObjectNumber(m_index) : 0;
}

int PageIterator::Index() {
    auto& file = Doc()->File();
    Follow(file, file.PageCount());
    return m_index;
}

bool PageIterator::HasNext() {
    auto& file = Doc()->File();
    const int count = file.PageCount();
    Follow(file, count);
    return m_index < count;
}

void PageIterator::Next() {
    auto& file = Doc()->File();
    const int count = file.PageCount();
    Follow(file, count);
    m_index = std::min(m_index + 1, count);
    m_number = m_index < count ? file.PageObjectNumber(m_index) : 0;
}

const void* PageIterator::Current() {
    const int index = Index();
    // Page numbers start at 1. The caller gets the address of a member, so the next call
    // overwrites the handle it points to.
    m_item = Page::HandleOf(*Doc(), uint32_t(index + 1));
    return static_cast<const void*>(&m_item);
}

}  // namespace corvan

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

ZDL_Exception ZDL_PDFDocGetPageIterator(ZDL_PDFDoc doc, uint32_t page_number, ZDL_Iterator* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (page_number == 0) throw corvan::Error("Page numbers start at 1");
        const auto document = Resolve(doc);
        const int count = document->File().PageCount();
        // The comparison is unsigned, so numbers too large for int also end at the count.
        const int index = page_number > uint32_t(count) ? count : int(page_number) - 1;
        out = corvan::Iterator::Publish(std::make_shared<corvan::PageIterator>(document, index));
    });
}
