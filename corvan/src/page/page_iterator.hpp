// An iterator over the pages of a document. It follows its page by the page's dictionary, so that pages inserted
// or removed before it leave it on its page; when its own page goes, the page that takes its place is current.
#pragma once

#include <memory>

#include "objects/iterator.hpp"
#include "page/page.hpp"

namespace corvan {

class PageIterator final : public Iterator {
public:
    /// On page `index` (from 0) of `document`; past the end when there is no such page.
    PageIterator(std::weak_ptr<Document> document, int index);

    ZDL_IteratorItem Kind() const override { return ZDL_IteratorItem_Handle; }
    bool HasNext() override;
    void Next() override;
    const void* Current() override;

    /// The document and the index (from 0) of the current page, the page count when past the end.
    std::shared_ptr<Document> Doc() const;
    int Index();

private:
    /// Takes the position of the page last seen, and the page now there.
    void Follow(engine::PdfFile& file, int count);

    std::weak_ptr<Document> m_document;
    int m_index;
    int m_number = 0;  // the dictionary of the current page, 0 past the end
    ZDL_Page m_item = nullptr;
};

}  // namespace corvan
