// The flat interface of a document's page sequence.
#include <algorithm>
#include <map>
#include <set>

#include "corvan/page.h"
#include "engine/import.hpp"
#include "engine/objects.hpp"
#include "engine/page_tree.hpp"
#include "objects/obj.hpp"
#include "open_document/pageset.hpp"
#include "page/page.hpp"
#include "page/page_iterator.hpp"
#include "runtime/strings.hpp"

using corvan::Document;
using corvan::Guard;
using corvan::Out;
using corvan::Page;
using corvan::Resolve;

namespace {

/// The page iterator behind a handle, which must walk the pages of `document`.
std::shared_ptr<corvan::PageIterator> PageIteratorOf(ZDL_Iterator itr, const Document& document) {
    auto iterator = std::dynamic_pointer_cast<corvan::PageIterator>(Resolve(itr));
    if (!iterator) throw corvan::Error("The iterator does not walk pages");
    if (iterator->Doc().get() != &document) throw corvan::Error("The iterator walks the pages of another document");
    return iterator;
}

/// The dictionary to put into `document` for `page`: a copy when it is of another document or in the sequence.
int PageToInsert(Document& document, const Page& page) {
    const auto owner = page.Doc();
    if (owner.get() == &document && !page.InTree()) return page.ObjectNumber();
    return corvan::engine::CopyPages(document.File(), owner->File(), {page.ObjectNumber()}, false).front();
}

void InsertAt(Document& document, int index, ZDL_Page page) {
    const auto resolved = Resolve(page);
    corvan::engine::InsertPage(document.File(), index, PageToInsert(document, *resolved));
}

/// Where pages go that come before page `before`: at the front for 1 and below, at the end past the last page.
int IndexBefore(uint32_t before, int count) {
    if (before <= 1) return 0;
    return before > uint32_t(count) ? count : int(before) - 1;
}

/// The dictionaries of pages `start` to `end`, which must all be pages of `document`.
std::vector<int> RangeOf(Document& document, uint32_t start, uint32_t end) {
    const int count = document.File().PageCount();
    if (start < 1 || end < start || end > uint32_t(count)) {
        throw corvan::Error("Pages " + std::to_string(start) + " to " + std::to_string(end) +
                            " are not a range of the document's " + std::to_string(count) + " pages");
    }
    std::vector<int> pages;
    pages.reserve(end - start + 1);
    for (uint32_t number = start; number <= end; ++number) {
        pages.push_back(document.File().PageObjectNumber(int(number) - 1));
    }
    return pages;
}

bool BookmarksOf(ZDL_InsertFlag flag) {
    if (flag != ZDL_InsertFlag_None && flag != ZDL_InsertFlag_InsertBookmark)
        throw corvan::Error("Unknown insert flag " + std::to_string(flag));
    return flag == ZDL_InsertFlag_InsertBookmark;
}

void InsertAll(Document& document, int at, const std::vector<int>& pages) {
    for (size_t i = 0; i < pages.size(); ++i) corvan::engine::InsertPage(document.File(), at + int(i), pages[i]);
}

/// Takes the pages out of the sequence, last first.
void RemoveAll(Document& document, const std::vector<int>& pages) {
    std::vector<int> indices;
    indices.reserve(pages.size());
    for (int number : pages) indices.push_back(document.File().PageIndexOf(number));
    std::sort(indices.rbegin(), indices.rend());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (int index : indices) {
        if (index >= 0) corvan::engine::RemovePage(document.File(), index);
    }
}

/// Moves pages within one document: they leave and come back before the first page after `before` that stays.
void MoveWithin(Document& document, uint32_t before, const std::vector<int>& pages) {
    auto& file = document.File();
    const std::set<int> moving(pages.begin(), pages.end());
    int anchor = 0;
    for (int index = IndexBefore(before, file.PageCount()); index < file.PageCount() && !anchor; ++index) {
        const int number = file.PageObjectNumber(index);
        if (!moving.count(number)) anchor = number;
    }
    RemoveAll(document, pages);
    InsertAll(document, anchor ? file.PageIndexOf(anchor) : file.PageCount(), pages);
}

/// The dictionaries of the pages of `set` in `document`, in the set's order, repeats included.
std::vector<int> PagesOf(Document& document, const corvan::PageSet& set) {
    auto& file = document.File();
    std::vector<int> pages;
    for (int number : set.Pages(file.PageCount())) pages.push_back(file.PageObjectNumber(number - 1));
    return pages;
}

/// Copies `pages` of `source` into `target`. A page named again is copied again, from its first copy, so that the
/// copies share what they use.
std::vector<int> CopyEach(Document& target, Document& source, const std::vector<int>& pages, bool bookmarks) {
    std::vector<int> first_time;
    std::set<int> seen;
    for (int page : pages) {
        if (seen.insert(page).second) first_time.push_back(page);
    }
    const auto made = corvan::engine::CopyPages(target.File(), source.File(), first_time, bookmarks);
    std::map<int, int> copy_of;
    for (size_t i = 0; i < first_time.size(); ++i) copy_of[first_time[i]] = made[i];
    std::set<int> placed;
    std::vector<int> copies;
    for (int page : pages) {
        const int copy = copy_of.at(page);
        const bool again = !placed.insert(page).second;
        copies.push_back(again ? corvan::engine::CopyPages(target.File(), target.File(), {copy}, false).front() : copy);
    }
    return copies;
}

/// Puts copies of `pages` of `source` before page `before` of `target`.
void InsertCopies(Document& target, uint32_t before, Document& source, const std::vector<int>& pages, bool bookmarks) {
    if (pages.empty()) return;
    const int at = IndexBefore(before, target.File().PageCount());
    InsertAll(target, at, CopyEach(target, source, pages, bookmarks));
}

/// Moves `pages` of `source` before page `before` of `target`; each page moves once.
void Move(Document& target, uint32_t before, Document& source, const std::vector<int>& pages, bool bookmarks) {
    if (std::set<int>(pages.begin(), pages.end()).size() != pages.size())
        throw corvan::Error("The pages to move name one page twice");
    if (pages.empty()) return;
    if (&target == &source) return MoveWithin(target, before, pages);
    const int at = IndexBefore(before, target.File().PageCount());
    InsertAll(target, at, corvan::engine::CopyPages(target.File(), source.File(), pages, bookmarks));
    RemoveAll(source, pages);
}

/// How pages go from one document into another: copied (`InsertCopies`) or moved (`Move`).
using Transfer = void (*)(Document& target, uint32_t before, Document& source, const std::vector<int>& pages,
                          bool bookmarks);

/// Transfers pages `start` to `end` of the source before page `before` of the target.
ZDL_Exception TransferRange(Transfer transfer, ZDL_PDFDoc dest_doc, uint32_t before, ZDL_PDFDoc src_doc, uint32_t start,
                            uint32_t end, ZDL_InsertFlag flag) {
    return Guard([&] {
        const auto target = Resolve(dest_doc);
        const auto source = Resolve(src_doc);
        const bool bookmarks = BookmarksOf(flag);
        transfer(*target, before, *source, RangeOf(*source, start, end), bookmarks);
    });
}

/// Transfers the pages of a page set of the source before page `before` of the target.
ZDL_Exception TransferSet(Transfer transfer, ZDL_PDFDoc dest_doc, uint32_t before, ZDL_PDFDoc src_doc,
                          ZDL_PageSet page_set, ZDL_InsertFlag flag) {
    return Guard([&] {
        const auto target = Resolve(dest_doc);
        const auto source = Resolve(src_doc);
        const auto set = Resolve(page_set);
        const bool bookmarks = BookmarksOf(flag);
        transfer(*target, before, *source, PagesOf(*source, *set), bookmarks);
    });
}

}  // namespace

ZDL_Exception ZDL_PDFDocGetPages(ZDL_PDFDoc doc, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        out = corvan::ObjNode::HandleOf(*document, corvan::engine::PageTreeRoot(document->File()));
    });
}

ZDL_Exception ZDL_PDFDocPageCreate(ZDL_PDFDoc doc, const ZDL_Rect* media_box, ZDL_Page* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        const corvan::Box media =
            media_box ? corvan::Box{media_box->x1, media_box->y1, media_box->x2, media_box->y2}.Normalized()
                      : corvan::Box{0, 0, 612, 792};
        for (const double n : {media.x1, media.y1, media.x2, media.y2}) corvan::engine::RequireStorable(n);
        if (media.Empty()) throw corvan::Error("The media box is empty");
        out = Page::HandleOfObject(*document, corvan::engine::CreatePage(document->File(), media));
    });
}

ZDL_Exception ZDL_PDFDocPagePushFront(ZDL_PDFDoc doc, ZDL_Page page) {
    return Guard([&] { InsertAt(*Resolve(doc), 0, page); });
}

ZDL_Exception ZDL_PDFDocPagePushBack(ZDL_PDFDoc doc, ZDL_Page page) {
    return Guard([&] {
        const auto document = Resolve(doc);
        InsertAt(*document, document->File().PageCount(), page);
    });
}

ZDL_Exception ZDL_PDFDocPageInsert(ZDL_PDFDoc doc, ZDL_Iterator where, ZDL_Page page) {
    return Guard([&] {
        const auto document = Resolve(doc);
        const auto iterator = PageIteratorOf(where, *document);
        std::lock_guard lock(iterator->Mutex());
        InsertAt(*document, std::min(iterator->Index(), document->File().PageCount()), page);
    });
}

ZDL_Exception ZDL_PDFDocPageRemove(ZDL_PDFDoc doc, ZDL_Iterator page_itr) {
    return Guard([&] {
        const auto document = Resolve(doc);
        const auto iterator = PageIteratorOf(page_itr, *document);
        std::lock_guard lock(iterator->Mutex());
        if (!iterator->HasNext()) throw corvan::Error("The iterator stands on no page");
        corvan::engine::RemovePage(document->File(), iterator->Index());
    });
}

ZDL_Exception ZDL_PDFDocInsertPages(ZDL_PDFDoc dest_doc, uint32_t insert_before_page_number, ZDL_PDFDoc src_doc,
                                    uint32_t start_page, uint32_t end_page, ZDL_InsertFlag flag) {
    return TransferRange(InsertCopies, dest_doc, insert_before_page_number, src_doc, start_page, end_page, flag);
}

ZDL_Exception ZDL_PDFDocInsertPageSet(ZDL_PDFDoc dest_doc, uint32_t insert_before_page_number, ZDL_PDFDoc src_doc,
                                      ZDL_PageSet source_page_set, ZDL_InsertFlag flag) {
    return TransferSet(InsertCopies, dest_doc, insert_before_page_number, src_doc, source_page_set, flag);
}

ZDL_Exception ZDL_PDFDocMovePages(ZDL_PDFDoc dest_doc, uint32_t move_before_page_number, ZDL_PDFDoc src_doc,
                                  uint32_t start_page, uint32_t end_page, ZDL_InsertFlag flag) {
    return TransferRange(Move, dest_doc, move_before_page_number, src_doc, start_page, end_page, flag);
}

ZDL_Exception ZDL_PDFDocMovePageSet(ZDL_PDFDoc dest_doc, uint32_t move_before_page_number, ZDL_PDFDoc src_doc,
                                    ZDL_PageSet source_page_set, ZDL_InsertFlag flag) {
    return TransferSet(Move, dest_doc, move_before_page_number, src_doc, source_page_set, flag);
}

ZDL_Exception ZDL_PDFDocImportPages(ZDL_PDFDoc doc, ZDL_PageList page_arr, bool import_bookmarks,
                                    ZDL_PageList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto target = Resolve(doc);
        if (page_arr.items == nullptr && page_arr.count != 0) throw corvan::Error("The page list is null");
        // The pages of each document are copied together, so that what they share is copied once.
        std::vector<std::shared_ptr<Document>> sources;
        std::map<Document*, std::vector<int>> pages;
        std::vector<std::pair<Document*, int>> order;
        for (size_t i = 0; i < page_arr.count; ++i) {
            const auto page = Resolve(page_arr.items[i]);
            const auto owner = page->Doc();
            if (!pages.count(owner.get())) sources.push_back(owner);
            pages[owner.get()].push_back(page->ObjectNumber());
            order.emplace_back(owner.get(), page->ObjectNumber());
        }
        std::map<std::pair<Document*, int>, int> copies;
        for (const auto& source : sources) {
            const auto& numbers = pages[source.get()];
            const auto made = corvan::engine::CopyPages(target->File(), source->File(), numbers, import_bookmarks);
            for (size_t i = 0; i < numbers.size(); ++i) copies[{source.get(), numbers[i]}] = made[i];
        }
        std::vector<ZDL_Page> handles;
        handles.reserve(order.size());
        for (const auto& entry : order) handles.push_back(Page::HandleOfObject(*target, copies.at(entry)));
        corvan::FillList(out, std::move(handles));
    });
}
